#include "app/shell/InstanceGuard.h"

#include "platform/base/FolderLock.h"
#include "platform/base/Messages.h"
#include "platform/base/StringTable.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kIdsFolderInUse = 61325;
// What a later start sends.
constexpr char kForward[] = "forward\n";
constexpr qint64 kForwardSize = sizeof kForward - 1;
// How long a later start tries to reach the run that holds the folder, which
// may have taken the lock a moment before it listens.
constexpr int kReachMs = 5000;
constexpr int kRetryMs = 100;
constexpr int kSocketMs = 1000;

// Asks the run listening on `name` to come forward; true once it has the request.
bool AskForward(const QString& name)
{
    if (name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kSocketMs))
        return false;
    socket.write(kForward, kForwardSize);
    socket.waitForBytesWritten(kSocketMs);
    const bool sent = socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    return sent;
}

} // namespace

InstanceGuard::InstanceGuard()
{
    connect(&m_server, &QLocalServer::newConnection, this, &InstanceGuard::OnNewConnection);
}

InstanceGuard::~InstanceGuard() = default;

QString InstanceGuard::ServerName(const QString& folder)
{
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return {};
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/quillane-%1-%2-%3")
                     .arg(static_cast<qulonglong>(::getuid()))
                     .arg(static_cast<qulonglong>(st.st_dev), 0, 16)
                     .arg(static_cast<qulonglong>(st.st_ino));
}

bool InstanceGuard::Claim()
{
    const QString folder = QStringLiteral(".");
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        m_lock = std::make_unique<base::FolderLock>(folder.toStdString());
        if (m_lock->held()) {
            Listen();
            return true;
        }
        if (m_lock->state() == base::FolderLock::State::Unavailable)
            return true;
        m_lock.reset();
        if (AskForward(ServerName(folder)))
            return false;
        if (waited.elapsed() >= kReachMs)
            break;
        QThread::msleep(kRetryMs);
    }
    base::ShowMessage(res::LoadString(kIdsFolderInUse));
    return false;
}

void InstanceGuard::Listen()
{
    const QString name = ServerName(QStringLiteral("."));
    if (name.isEmpty())
        return;
    // Only the run that holds the folder listens: a socket left by a run that
    // crashed can go.
    QLocalServer::removeServer(name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    m_server.listen(name);
}

void InstanceGuard::OnNewConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        // One request per connection; the sender may be gone before it is read.
        const auto take = [this, socket] {
            if (socket->bytesAvailable() < kForwardSize && socket->state() == QLocalSocket::ConnectedState)
                return;
            socket->disconnect(this);
            if (socket->read(kForwardSize) == QByteArray(kForward, kForwardSize))
                emit forwardRequested();
            socket->abort();
            socket->deleteLater();
        };
        connect(socket, &QLocalSocket::readyRead, this, take);
        connect(socket, &QLocalSocket::disconnected, this, take);
    }
}
