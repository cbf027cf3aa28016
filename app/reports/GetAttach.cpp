#include "app/reports/GetAttach.h"

#include "app/reports/CGenPdfDlg.h"
#include "app/reports/ReportRun.h"
#include "app/reports/ReportSaveDialog.h"
#include "app/shell/CAdoDatabase.h"
#include "platform/base/Messages.h"
#include "platform/base/SaveGuard.h"
#include "platform/base/StringTable.h"
#include "platform/db/Error.h"
#include "platform/ui/OpenAddress.h"
#include "platform/ui/Resources.h"

namespace {

constexpr int kReportText = 61254;

} // namespace

GetAttach::GetAttach(QWidget* parent) : CWaitBox(parent) {}

GetAttach::~GetAttach()
{
    JoinWorker();
}

int GetAttach::exec()
{
    JoinWorker();
    m_worker = std::thread(&GetAttach::MailThreadProc, this, m_nMeasID);
    return QDialog::exec();
}

void GetAttach::MailThreadProc(int measId)
{
    // The report generation without its window: the pages of the reports the
    // examinee gets, values generated where missing, then the summary rows.
    ReportRun run;
    run.m_nMeasID = measId;
    if (run.Prepare() == 0) {
        PostTimer(kFailedTimer, kPeriodMs);
        return;
    }
    run.RunWithoutWindow();
    PostTimer(kReadyTimer, kPeriodMs);
}

void GetAttach::OnTimer(int id)
{
    JoinWorker();
    if (id != kReadyTimer) {
        QDialog::done(QDialog::Rejected);
        return;
    }
    // The mail opens whether or not a PDF was saved: a PDF that could not be
    // written, or whose target was refused, has been told of already.
    SavePdfAs();
    // Without a mail program the operator is shown the address instead.
    ui::OpenAddress(MailtoUrl(ExamineeEmail(m_nMeasID), res::LoadString(kSubjectText)));
    QDialog::done(QDialog::Accepted);
}

void GetAttach::SavePdfAs()
{
    const QString chosen = ChooseReportSavePath(this, QStringLiteral("pdf"), ui::LoadText(kReportText));
    if (chosen.isEmpty())
        return;
    const std::string path = WithPdfExtension(chosen).toStdString();
    if (!base::SaveTargetAllowed(path))
        return;
    CGenPdfDlg pdf;
    pdf.m_nMeasID = m_nMeasID;
    pdf.m_strPath = path;
    pdf.exec();
}

QUrl GetAttach::MailtoUrl(const std::string& address, const std::string& subject)
{
    // "@" stays as it is, everything outside the unreserved characters is escaped.
    const QByteArray text = QByteArrayLiteral("mailto:") +
                            QUrl::toPercentEncoding(QString::fromStdString(address), QByteArrayLiteral("@")) +
                            QByteArrayLiteral("?subject=") + QUrl::toPercentEncoding(QString::fromStdString(subject));
    return QUrl::fromEncoded(text, QUrl::StrictMode);
}

std::string GetAttach::ExamineeEmail(int measId)
{
    CAdoDatabase db;
    if (!db.Open("Data.dll") ||
        !db.OpenRecordset("SELECT e.Email FROM MeasData md LEFT JOIN Examer e ON md.ExamerID=e.ExamerID "
                          "WHERE md.MeasID=?",
                          {db::Variant::Integer(measId)}))
        return {};
    try {
        const db::Recordset& rs = *db.m_pRecordset;
        // A Null address (no examinee row, or none typed) reads as empty.
        return rs.IsEOF() ? std::string() : rs.GetCollect("Email").ToString();
    } catch (const db::Error& e) {
        base::ShowMessage(e.Description());
        return {};
    }
}

void GetAttach::JoinWorker()
{
    if (m_worker.joinable())
        m_worker.join();
}
