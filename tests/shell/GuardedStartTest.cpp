// The built program survives an exception a handler lets through: it shows
// the message and goes on. GuardProbe, loaded into it, throws from a handler
// and answers the box.
#include "platform/base/StringTable.h"
#include "tests/shell/DataFolder.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace {

TEST(GuardedStart, AnExceptionFromAHandlerIsShownAndTheProgramGoesOn)
{
    DataFolder folder;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(PROBE_LIBRARY));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(QString::fromStdString(folder.Path().string()));
    program.start(QStringLiteral(QUILLANE_BINARY), QStringList{});
    if (!program.waitForFinished(90000)) {
        program.kill();
        program.waitForFinished();
        FAIL() << "the program did not end: " << program.readAllStandardOutput().toStdString();
    }
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    const QString err = QString::fromUtf8(program.readAllStandardError());

    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << err.toStdString();
    const QString message = QString::fromStdString(res::LoadString(61295));
    EXPECT_TRUE(out.contains(QStringLiteral("box: ") + message + QStringLiteral("\n(thrown by a handler)\n")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("frame: shown\n"))) << out.toStdString();
}

} // namespace
