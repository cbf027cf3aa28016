#pragma once
#include "app/reports/CWaitBox.h"

#include <QUrl>

#include <string>
#include <thread>

// The mail hand-off of one measurement. Behind the wait box a worker brings
// the measurement's stored report values and summary rows up to date
// without showing a report; then the operator may save the PDF report where
// he likes, and the mail program opens a new message to the examinee with
// the product title as subject. The PDF is not attached: the operator
// attaches the saved file himself. The opener sets m_nMeasID and runs
// exec(); Rejected when the preparation failed (no dialog, no mail). The
// mail opens whether or not the PDF was saved; a PDF that could not be
// written, or whose target was refused, is told of before.
class GetAttach : public CWaitBox {
    Q_OBJECT
public:
    static constexpr int kReadyTimer = 100;
    static constexpr int kFailedTimer = 101;
    static constexpr int kPeriodMs = 10;
    static constexpr int kSubjectText = 106;

    explicit GetAttach(QWidget* parent = nullptr);
    ~GetAttach() override;

    int exec() override;

    int m_nMeasID = 0;

    // The Save-As dialog, then the PDF written behind its own wait box.
    void SavePdfAs();

    // "mailto:<address>?subject=<subject>", both percent-encoded, so that no
    // character of either can add recipients or header fields.
    static QUrl MailtoUrl(const std::string& address, const std::string& subject);
    // The e-mail address of the measurement's examinee; empty when there is
    // none or it cannot be read.
    static std::string ExamineeEmail(int measId);

protected:
    void OnTimer(int id) override;

private:
    void MailThreadProc(int measId);
    void JoinWorker();

    std::thread m_worker;
};
