/*
 * Builds a print server for tests in its constructor. It checks that cupsd, the PDF driver and
 * lpadmin exist, writes configuration that keeps the paths of cupsd in a temporary folder, starts
 * cupsd, waits until its socket answers and sets up a stopped default queue; the first failure is
 * recorded as the reason. While the object lives, both the libcups calls of this process and the
 * environment of the programs it runs point at that socket. The destructor resets both and stops
 * cupsd. Tool and Jobs need ok() to be true.
 */
#pragma once
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cups/cups.h>

#include <cstdlib>
#include <vector>

#include <signal.h>
#include <sys/prctl.h>

// A print server of the test's own: cupsd in a private folder, listening on a
// socket there, with one queue of the PDF printer driver ("cups-pdf"), made
// the server's default and stopped, so that its jobs stay queued to be read
// back. This process's print calls and the tools it runs go to it while it
// lives. Where it cannot start, ok() is false and why() tells the reason.
class PrintServer {
public:
    // The queue's name, which is also the last path segment of the printer URI that Jobs reports
    // for its jobs.
    static constexpr const char* kQueue = "quillane-pdf";

    // A queued job as the server holds it.
    struct Job {
        QString printer; // the queue's name
        QString title;
        QString media;
    };

    PrintServer()
    {
        const QString cupsd = Find(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")});
        const QString ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
        // The prerequisites are checked in order, and only the first missing one is reported.
        if (cupsd.isEmpty())
            m_why = QStringLiteral("cupsd is not installed (cups-daemon)");
        else if (!QFile::exists(ppd))
            m_why = QStringLiteral("the PDF printer driver is not installed (printer-driver-cups-pdf)");
        else if (Find(QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin")}).isEmpty())
            m_why = QStringLiteral("lpadmin is not installed (cups-client)");
        else if (!m_dir.isValid())
            m_why = QStringLiteral("no private folder");
        if (!m_why.isEmpty())
            return;

        // Each folder named in cups-files.conf below must exist before cupsd starts.
        for (const char* sub : {"etc/ppd", "spool", "tmp", "cache", "state", "log"})
            QDir().mkpath(m_dir.filePath(QString::fromLatin1(sub)));
        m_socket = m_dir.filePath(QStringLiteral("cups.sock"));
        // cupsd listens only on the socket file in the folder, and every operation is allowed to
        // anyone who reaches it.
        Write(QStringLiteral("etc/cupsd.conf"),
              QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(m_socket));
        // The server root, spool, temp, cache, state and log paths of cupsd are all placed under
        // the private folder.
        Write(QStringLiteral("etc/cups-files.conf"),
              QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                             "StateDir %1/state\nErrorLog %1/log/error_log\n"
                             "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n")
                  .arg(m_dir.path()));

        // The server ends with this process, also when a test crashes.
        m_cupsd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        // The error output of cupsd reaches the test's own; -f keeps cupsd in the foreground, so
        // m_cupsd is the server process itself.
        m_cupsd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), m_dir.filePath(QStringLiteral("etc/cupsd.conf")),
                              QStringLiteral("-s"), m_dir.filePath(QStringLiteral("etc/cups-files.conf"))});
        // waitForStarted only shows that the program ran; whether it answers is probed below.
        if (!m_cupsd.waitForStarted(10000)) {
            m_why = QStringLiteral("cupsd did not start");
            return;
        }
        ::setenv("CUPS_SERVER", qPrintable(m_socket), 1);
        cupsSetServer(qPrintable(m_socket));
        bool running = false;
        // Up to 100 rounds, each a 100 ms connect attempt and a 100 ms wait for exit, about 20 s
        // at most; if cupsd exits, the wait ends at once.
        for (int i = 0; i < 100 && !running; ++i) {
            QLocalSocket probe;
            probe.connectToServer(m_socket);
            running = probe.waitForConnected(100);
            if (!running && m_cupsd.waitForFinished(100))
                break; // it refused its settings
        }
        if (!running) {
            // The error log that cupsd wrote is quoted in the reason; a log that cannot be opened
            // gives an empty quote.
            QFile log(m_dir.filePath(QStringLiteral("log/error_log")));
            log.open(QIODevice::ReadOnly);
            m_why = QStringLiteral("cupsd does not answer on its socket: ") + QString::fromUtf8(log.readAll()).trimmed();
            return;
        }
        const QString queue = QString::fromLatin1(kQueue);
        // lpadmin -p with -E creates and enables the queue on the cups-pdf backend with the
        // driver's PPD, and -d makes it the default. cupsdisable stops it, so submitted jobs stay
        // pending. A failure at any step gives the same reason.
        if (!Tool(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                                              QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), ppd}) ||
            !Tool(QStringLiteral("lpadmin"), {QStringLiteral("-d"), queue}) ||
            !Tool(QStringLiteral("cupsdisable"), {queue}))
            m_why = QStringLiteral("the queue could not be set up");
    }

    ~PrintServer()
    {
        // Sets libcups back to its default server before cupsd goes away.
        cupsSetServer(nullptr);
        ::unsetenv("CUPS_SERVER");
        if (m_cupsd.state() != QProcess::NotRunning) {
            // terminate asks the server to end with SIGTERM; kill follows only after 10 s without
            // an exit.
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(10000))
                m_cupsd.kill();
        }
    }

    // Copying is deleted: each instance owns its cupsd process and its folder.
    PrintServer(const PrintServer&) = delete;
    PrintServer& operator=(const PrintServer&) = delete;

    // True exactly when no reason was recorded during construction.
    bool ok() const { return m_why.isEmpty(); }
    std::string why() const { return m_why.toStdString(); }

    // Runs a print tool (lpadmin, lpoptions ...) against this server, with
    // its settings folder in the private one; true when it succeeds.
    bool Tool(const QString& program, const QStringList& arguments) const
    {
        QProcess tool;
        // The system environment is kept, with three values overridden: the server socket, HOME so
        // that per-user settings written by tools such as lpoptions land in the folder, and
        // CUPS_SERVERROOT.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), m_socket);
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("CUPS_SERVERROOT"), m_dir.filePath(QStringLiteral("etc")));
        tool.setProcessEnvironment(env);
        tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Standard output is discarded, while errors go to the test's output.
        tool.setStandardOutputFile(QProcess::nullDevice());
        tool.start(Find(program, {QStringLiteral("/usr/sbin")}), arguments);
        // A program that is not found gives an empty path, so start fails and this returns false;
        // success needs a normal exit with code 0 within 30 s.
        return tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    }

    // The jobs the server holds, oldest first.
    std::vector<Job> Jobs() const
    {
        // A Get-Jobs request addressed to the server root, limited to jobs not yet completed,
        // which is the state the stopped queue keeps its jobs in.
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
        // The jobs' owner sees their titles.
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        static const char* const wanted[] = {"job-id", "job-printer-uri", "job-name", "media"};
        // The count 4 is the length of the wanted array above.
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, wanted);
        // cupsDoRequest uses the server set by cupsSetServer and frees the request itself; the
        // response is freed below.
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        std::vector<Job> jobs;
        bool inJob = false;
        // Job attributes arrive in groups, one group per job, separated by an attribute with no
        // name or of another group; a new Job starts at the first job attribute after such a
        // separator. job-id is requested but not stored.
        for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
            const char* name = ippGetName(a);
            if (!name || ippGetGroupTag(a) != IPP_TAG_JOB) {
                inJob = false;
                continue;
            }
            if (!inJob)
                jobs.emplace_back();
            inJob = true;
            Job& job = jobs.back();
            const QString value = QString::fromUtf8(ippGetString(a, 0, nullptr));
            if (qstrcmp(name, "job-printer-uri") == 0)
                job.printer = value.section(QLatin1Char('/'), -1);
            else if (qstrcmp(name, "job-name") == 0)
                job.title = value;
            else if (qstrcmp(name, "media") == 0)
                job.media = value;
        }
        ippDelete(response);
        return jobs;
    }

private:
    // Looks on PATH first, then in the folders of `more` for programs kept where PATH may not
    // reach, such as /usr/sbin; empty when neither has the program.
    static QString Find(const QString& program, const QStringList& more)
    {
        QString path = QStandardPaths::findExecutable(program);
        return path.isEmpty() ? QStandardPaths::findExecutable(program, more) : path;
    }

    void Write(const QString& name, const QString& text) const
    {
        QFile file(m_dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    }

    // Removed with its contents when the object is destroyed. It is declared before m_cupsd, so it
    // is destroyed after it and the server's files outlive the server process.
    QTemporaryDir m_dir;
    // The socket cupsd listens on; empty when the constructor stopped at a missing prerequisite.
    QString m_socket;
    // Empty while every step has succeeded; otherwise the reason for the first failure.
    QString m_why;
    QProcess m_cupsd;
};
