// The update's heavy steps. Download: a 200 MB archive from a loopback server over https (python3's
// http.server behind TLS with the test authority's certificate, a process of its own, so only the client's
// memory is measured): megabytes per second, and how much the client's resident memory and heap grew at
// most. The growth is counted from after a small warm-up download from the same server: the first https
// exchange of a process loads the TLS back end and sets up its library, the network thread and that
// thread's memory pool once for every later exchange, so that set-up is not the download's own. Install: a
// signed archive of a 300 MB application folder verified, unpacked and swapped in over an installed one, on
// the worker thread the update uses.

#include "BenchMain.h"
#include "support/ResidentMemory.h"
#include "ThreadCpuTime.h"
#include "platform/UserDefaults.h"
#include "support/TaskRunner.h"
#include "support/TestCertificateAuthority.h"
#include "support/TestEnvironment.h"
#include "update/SelfUpdateInstaller.h"
#include "update/UpdateArchives.h"
#include "update/UpdateChecker.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

constexpr qint64 megabyte = 1024 * 1024;

// Big files go beside the benchmark program, never into the shared temporary folder: the download and the
// work folder go to the scratch folder's temporary folder too.
QString scratchTemplate()
{
    return QCoreApplication::applicationDirPath() + "/bench-update-XXXXXX";
}

void useAsTemporaryFolder(const QTemporaryDir &scratch)
{
    QDir().mkpath(scratch.filePath("tmp"));
    qputenv("TMPDIR", QFile::encodeName(scratch.filePath("tmp")));
}

// python3's file server for the working folder on a free loopback port, behind TLS with the certificate and
// key given as its arguments; prints its port.
constexpr char httpsFileServer[] = R"(
import http.server, ssl, sys
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), http.server.SimpleHTTPRequestHandler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[1], sys.argv[2])
server.socket = context.wrap_socket(server.socket, server_side=True)
print("port", server.server_address[1], flush=True)
server.serve_forever()
)";

// `bytes` of data that compresses about as well as a program's files do.
void writeSample(const QString &path, qint64 bytes, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray block(megabyte, '\0');
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    for (qint64 written = 0; written < bytes; written += block.size()) {
        for (qsizetype i = 0; i < block.size(); i += 8)
            qToLittleEndian(random.generate64() & 0x0f0f0f0f0f0f0f0f, block.data() + i);
        file.write(block.constData(), qMin<qint64>(block.size(), bytes - written));
    }
}

void downloadFromLoopback(benchmark::State &state)
{
    QTemporaryDir scratch(scratchTemplate());
    useAsTemporaryFolder(scratch);
    writeSample(scratch.filePath("Ovri.zip"), 200 * megabyte, 1);
    writeSample(scratch.filePath("warm-up.zip"), 64 * 1024, 2);
    QProcess server;
    server.setWorkingDirectory(scratch.path());
    server.setProcessChannelMode(QProcess::MergedChannels);
    const TestCertificateAuthority &authority = TestCertificateAuthority::shared();
    for (const auto &[name, pem] : {std::pair{"server.pem", authority.serverCertificatePem()}, std::pair{"server.key", authority.serverKeyPem()}}) {
        QFile file(scratch.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(pem);
    }
    server.start("python3", {"-u", "-c", httpsFileServer, scratch.filePath("server.pem"), scratch.filePath("server.key")});
    // Unbuffered, python writes the parts of the printed line one by one, so it may take more than one read.
    QByteArray said;
    QRegularExpressionMatch port;
    while (!(port = QRegularExpression(R"(port (\d+)\n)").match(said += server.readAll())).hasMatch()) {
        if (!server.waitForReadyRead(30'000)) {
            state.SkipWithError("the file server did not start");
            return;
        }
    }
    const QString origin = QStringLiteral("https://127.0.0.1:%1/").arg(port.captured(1));
    const QUrl archive(origin + "Ovri.zip");

    TestEnvironment env;
    const std::unique_ptr<UserDefaults> defaults = env.openDefaults();
    UpdateChecker checker(*defaults);
    QFile::remove(TaskRunner::run(checker.download({"2027", QUrl(origin + "warm-up.zip"), {}}), std::chrono::minutes(1)));
    const double startResident = residentMegabytes();
    const double startHeap = heapInUseMegabytes();
    double heapGrowth = 0;
    QObject::connect(&checker, &UpdateChecker::downloadStateChanged,
                     [&] { heapGrowth = qMax(heapGrowth, heapInUseMegabytes() - startHeap); });
    resetPeakResidentMemory();
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QString path = TaskRunner::run(checker.download({"2027", archive, {}}), std::chrono::minutes(5));
        seconds += timer.nsecsElapsed() / 1e9;
        QFile::remove(path);
    }
    server.kill();
    server.waitForFinished();
    state.counters["MB_per_s"] = double(state.iterations()) * 200 / seconds;
    state.counters["memory_growth_MB"] = peakResidentMegabytes() - startResident;
    state.counters["heap_growth_MB"] = heapGrowth;
}
BENCHMARK(downloadFromLoopback)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void installThreeHundredMegabytes(benchmark::State &state)
{
    using namespace UpdateArchives;
    QTemporaryDir scratch(scratchTemplate());
    useAsTemporaryFolder(scratch);
    // The release: 300 files of 1 MB beside the program and its information file, zipped and signed.
    const QString release = scratch.filePath("release/Ovri");
    makeAppFolder(release, "2", scratch.filePath("started"));
    for (int i = 0; i < 300; ++i)
        writeSample(QStringLiteral("%1/lib/part-%2.so").arg(release).arg(i), megabyte, quint32(i));
    zipFolder(release, scratch.filePath("release.zip"));
    const SigningKey key = SigningKey::make(scratch.filePath("key.pem"));
    sign(scratch.filePath("release.zip"), key);

    const QString installed = scratch.filePath("apps/Ovri");
    double interfaceThreadMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(installed).removeRecursively();
        QDir(SelfUpdateInstaller::backupFolder(installed)).removeRecursively();
        makeAppFolder(installed, "1", scratch.filePath("started"));
        state.ResumeTiming();
        const double cpuBefore = threadCpuMilliseconds();
        TaskRunner::run(SelfUpdateInstaller::install(scratch.filePath("release.zip"), "2", {installed, key.publicKey, "1"}),
                        std::chrono::minutes(5));
        interfaceThreadMs += threadCpuMilliseconds() - cpuBefore;
    }
    // The work the installation left on the thread that called it, the interface thread in the application.
    state.counters["interface_thread_cpu_ms"] = interfaceThreadMs / double(state.iterations());
}
BENCHMARK(installThreeHundredMegabytes)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
