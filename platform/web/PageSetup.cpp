#include "platform/web/PageSetup.h"

#include "platform/base/Settings.h"

#include <QMarginsF>
#include <QPageSize>

namespace web {
namespace {

// Read and changed on the GUI thread only.
QPageLayout& SharedLayout()
{
    static QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                              QMarginsF(19.05, 19.05, 19.05, 19.05), QPageLayout::Millimeter);
    return layout;
}

} // namespace

QString HeaderText()
{
    return QString::fromStdString(base::ReadSetting(kHeaderSetting, kDefaultHeader));
}

QString FooterText()
{
    return QString::fromStdString(base::ReadSetting(kFooterSetting, kDefaultFooter));
}

QPageLayout CurrentPageLayout()
{
    return SharedLayout();
}

void SetCurrentPageLayout(const QPageLayout& layout)
{
    if (!layout.isValid())
        return;
    SharedLayout() = layout;
}

} // namespace web
