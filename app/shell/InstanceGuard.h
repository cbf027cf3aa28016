#pragma once
#include <QLocalServer>
#include <QObject>
#include <QString>

#include <memory>

namespace base {
class FolderLock;
}

// One running program per data folder (the current folder). The first run
// holds the folder's lock for its whole life and listens for later starts; a
// later start in the same folder asks the first one to bring its window
// forward and ends, without a window or the database of its own.
class InstanceGuard : public QObject {
    Q_OBJECT
public:
    InstanceGuard();
    ~InstanceGuard() override;

    // True when this run is the one that works in the folder (also when the
    // folder can take no lock file: the run then goes on unguarded). False
    // when another run holds it: that one was asked to come forward, or, when
    // it could not be reached, the operator was told it is running.
    bool Claim();

    // The name of the local socket the run that holds a folder listens on:
    // made from the folder's device and inode and the user, in the user's
    // runtime folder (or the temporary folder).
    static QString ServerName(const QString& folder);

signals:
    // A later start asked this run to bring its window forward.
    void forwardRequested();

private:
    void Listen();
    void OnNewConnection();

    // The server goes before the lock: a later start finds either a run that
    // listens or a free folder.
    std::unique_ptr<base::FolderLock> m_lock;
    QLocalServer m_server;
};
