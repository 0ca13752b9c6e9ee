// A test whose peer is missing, run by the peers tests with and without CI in its environment.
#include "support/PeerRequirement.h"

#include <QObject>
#include <QTest>

class MissingPeer : public QObject {
    Q_OBJECT
private slots:
    void needsAPeerThatIsNotInstalled()
    {
        SKIP_OR_FAIL_WITHOUT_PEER("the peer is not installed");
    }
};

QTEST_GUILESS_MAIN(MissingPeer)
#include "missing_peer_child.moc"
