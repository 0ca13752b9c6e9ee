# What keeps a full build affordable on a small machine; scripts/build-profile measures it.

# The compiler cache and precompiled headers: ccache can only reuse the result of a unit that reads a
# precompiled header if it is told to trust the header's defines and the time it was made (`sloppiness`);
# without this every such unit is compiled anew. The setting goes with each compile, so no one's own
# ccache.conf needs it.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
endif()

# The linker: every test and benchmark program carries the whole application, so most of a build's links
# are large; mold links them in parallel and in a fraction of the default linker's time. Without it the
# default linker is used.
find_program(OVRI_MOLD mold)
if(OVRI_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# Precompiled headers: the standard, Qt and QCoro headers that most units read. GCC only uses a precompiled
# header made with the same macros and code generation options, so a target either makes its own or shares one
# made with its flags (REUSE_FROM). A unit still includes what it uses: configure with
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON to build without them and see a missing include.
set(OVRI_PCH_CORE
  <algorithm> <chrono> <functional> <memory> <optional> <utility> <vector>
  <QObject> <QString> <QStringList> <QList> <QHash> <QSet> <QByteArray> <QVariant>
  <QJsonDocument> <QJsonObject> <QJsonArray> <QUuid> <QUrl> <QDir> <QFile> <QFileInfo> <QDateTime>
  <QPointer> <QTimer> <QtConcurrentRun> <QCoroTask> <QCoroFuture>)
set(OVRI_PCH_VIEWS ${OVRI_PCH_CORE}
  <QtQml/qqmlregistration.h> <QAbstractListModel> <QColor> <QGuiApplication> <QQmlEngine> <QQuickItem>
  <QQuickWindow>)
set(OVRI_PCH_TESTS ${OVRI_PCH_CORE}
  <QProcess> <QCoreApplication> <QTest> <QSignalSpy> <QTemporaryDir>)
set(OVRI_PCH_VIEW_TESTS ${OVRI_PCH_TESTS}
  <QGuiApplication> <QQmlEngine> <QQmlComponent> <QQuickItem> <QQuickWindow>)

# A target that only makes a precompiled header for others to share: `HEADERS` compiled with the flags and
# include paths that `LIBRARIES` and `OPTIONS` give.
function(ovri_precompiled_headers_target name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;LIBRARIES;OPTIONS")
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// The precompiled header is this target's only product.\n")
  endif()
  add_library(${name} OBJECT ${source})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  target_compile_options(${name} PRIVATE ${arg_OPTIONS})
  target_precompile_headers(${name} PRIVATE ${arg_HEADERS})
endfunction()

# Unity builds: many small units that read the same headers are compiled as fewer, larger ones. Names at
# file scope (static functions, anonymous namespaces) then share one unit with the others of the batch, so
# they must be unique within the target. GCC takes a file the unit includes for a header and warns of the
# anonymous types its coroutine frames and classes hold; here they are the file's own.
function(ovri_unity_build target batch_size)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch_size})
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()

# Unity builds in groups: `sources` of `target` are compiled `batch_size` to a unit, in the groups `name`_0,
# `name`_1, …; a target built this way compiles the sources of no group one by one.
function(ovri_unity_groups target name batch_size)
  ovri_unity_build(${target} ${batch_size})
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
  set(index 0)
  foreach(source IN LISTS ARGN)
    math(EXPR group "${index} / ${batch_size}")
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${name}_${group})
    math(EXPR index "${index} + 1")
  endforeach()
endfunction()
