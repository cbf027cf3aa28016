// Two starts of the built program in one data folder, on a private display
// with a window manager: the second brings the first one's window forward and
// ends without a window or the database of its own, whether the first is
// still starting or long up. InstanceProbe, loaded into both, tells what each
// showed and opened.
#include "tests/platform/WebDesktop.h"
#include "tests/shell/DataFolder.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace {

class ProgramRun {
public:
    explicit ProgramRun(const DataFolder& folder)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(PROBE_LIBRARY));
        process_.setProcessEnvironment(env);
        process_.setWorkingDirectory(QString::fromStdString(folder.Path().string()));
        process_.start(QStringLiteral(QUILLANE_BINARY), QStringList{});
    }
    ~ProgramRun()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Waits until the program has said `line`; false after `seconds`.
    bool WaitFor(const QString& line, int seconds)
    {
        QElapsedTimer waited;
        waited.start();
        while (!Said(line) && waited.elapsed() < seconds * 1000)
            process_.waitForReadyRead(100);
        return Said(line);
    }
    bool Said(const QString& line)
    {
        out_ += QString::fromUtf8(process_.readAllStandardOutput());
        return out_.split(QLatin1Char('\n')).contains(line);
    }
    // Waits for the end; its exit code, or -1 when it did not end normally in time.
    int Finish(int seconds)
    {
        if (!process_.waitForFinished(seconds * 1000) || process_.exitStatus() != QProcess::NormalExit)
            return -1;
        out_ += QString::fromUtf8(process_.readAllStandardOutput());
        return process_.exitCode();
    }
    std::string Output() const { return out_.toStdString(); }

private:
    QProcess process_;
    QString out_;
};

TEST(SecondStart, BringsTheFirstRunForwardAndEndsWithoutAWindowOrTheDatabase)
{
    std::string why;
    if (!PrivateDesktop::Start(why))
        GTEST_SKIP() << why;
    if (!PrivateDesktop::HasWindowManager())
        GTEST_SKIP() << "openbox is not installed";
    DataFolder folder;
    ProgramRun first(folder);

    // A start too many while the first one is still starting (its splash is up).
    ASSERT_TRUE(first.WaitFor(QStringLiteral("window: CSplashWnd"), 90)) << first.Output();
    {
        ProgramRun second(folder);
        EXPECT_EQ(second.Finish(60), 0) << second.Output();
        EXPECT_EQ(second.Output(), "") << "the second start showed or opened something";
    }

    // One when the first is up, its window minimised.
    ASSERT_TRUE(first.WaitFor(QStringLiteral("frame: minimised"), 90)) << first.Output();
    EXPECT_TRUE(first.Said(QStringLiteral("database: opened"))) << first.Output();
    {
        ProgramRun second(folder);
        EXPECT_EQ(second.Finish(60), 0) << second.Output();
        EXPECT_EQ(second.Output(), "") << "the second start showed or opened something";
    }
    EXPECT_TRUE(first.WaitFor(QStringLiteral("frame: forward"), 30)) << first.Output();
    EXPECT_EQ(first.Finish(30), 0) << first.Output();
}

} // namespace
