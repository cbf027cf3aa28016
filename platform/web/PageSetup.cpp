#include "platform/web/PageSetup.h"

#include "platform/base/Settings.h"

#include <QMarginsF>
#include <QPageSize>
#include <QPrinter>

#include <cmath>
#include <optional>
#include <string>

namespace web {
namespace {

constexpr double kDefaultMargin = 19.05;  // millimetres: three quarters of an inch
constexpr double kLargestPaper = 10000.0; // millimetres; beyond any printer
constexpr const char* kCustomPaper = "Custom";

constexpr const char* kPaper = "PageSetup/paper";
constexpr const char* kPaperWidth = "PageSetup/paper_width";
constexpr const char* kPaperHeight = "PageSetup/paper_height";
constexpr const char* kOrientation = "PageSetup/orientation";
constexpr const char* kMarginLeft = "PageSetup/margin_left";
constexpr const char* kMarginTop = "PageSetup/margin_top";
constexpr const char* kMarginRight = "PageSetup/margin_right";
constexpr const char* kMarginBottom = "PageSetup/margin_bottom";

QPageLayout DefaultLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin),
                       QPageLayout::Millimeter);
}

// A layout chosen while the settings file could not be written; read and
// changed on the GUI thread only.
std::optional<QPageLayout>& UnsavedLayout()
{
    static std::optional<QPageLayout> layout;
    return layout;
}

QString Read(const char* key)
{
    return QString::fromStdString(base::ReadSetting(key)).trimmed();
}

// A length in millimetres in [0, kLargestPaper]; `fallback` otherwise.
double ReadLength(const char* key, double fallback)
{
    bool ok = false;
    const double value = Read(key).toDouble(&ok);
    return ok && std::isfinite(value) && value >= 0 && value <= kLargestPaper ? value : fallback;
}

std::string Number(double millimetres)
{
    return QString::number(millimetres, 'g', 10).toStdString();
}

// The standard paper called `name`; an invalid size when none is.
QPageSize StandardPaper(const QString& name)
{
    for (int id = 0; id <= static_cast<int>(QPageSize::LastPageSize); ++id) {
        const auto sizeId = static_cast<QPageSize::PageSizeId>(id);
        if (sizeId != QPageSize::Custom && QPageSize::key(sizeId) == name)
            return QPageSize(sizeId);
    }
    return QPageSize();
}

QPageSize ReadPaper()
{
    const QString name = Read(kPaper);
    if (QPageSize paper = StandardPaper(name); paper.isValid())
        return paper;
    // A custom size, or a paper under a printer's own name (as "JISB5" for
    // the standard "B5"), which the size written beside it tells.
    const double width = ReadLength(kPaperWidth, 0);
    const double height = ReadLength(kPaperHeight, 0);
    if (width > 0 && height > 0) {
        const bool custom = name == QLatin1String(kCustomPaper);
        return QPageSize(QSizeF(width, height), QPageSize::Millimeter, QString(),
                         custom ? QPageSize::ExactMatch : QPageSize::FuzzyMatch);
    }
    return QPageSize(QPageSize::A4);
}

QPageLayout ReadLayout()
{
    const QPageLayout::Orientation orientation = Read(kOrientation) == QLatin1String("landscape")
                                                     ? QPageLayout::Landscape
                                                     : QPageLayout::Portrait;
    const QMarginsF margins(ReadLength(kMarginLeft, kDefaultMargin), ReadLength(kMarginTop, kDefaultMargin),
                            ReadLength(kMarginRight, kDefaultMargin), ReadLength(kMarginBottom, kDefaultMargin));
    // Margins the paper cannot hold are clipped by the constructor; such a
    // layout was not chosen by anyone.
    const QPageLayout layout(ReadPaper(), orientation, margins, QPageLayout::Millimeter);
    if (!layout.isValid() || layout.margins() != margins || layout.paintRect().isEmpty())
        return DefaultLayout();
    return layout;
}

bool WriteLayout(const QPageLayout& layout)
{
    const QPageSize paper = layout.pageSize();
    const QSizeF size = paper.size(QPageSize::Millimeter);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    // A printer may name a standard paper its own way ("JISB5", "AnsiA"):
    // the standard name is written.
    const std::string name = paper.id() == QPageSize::Custom ? kCustomPaper : QPageSize::key(paper.id()).toStdString();
    const std::pair<const char*, std::string> values[] = {
        {kPaper, name},
        {kPaperWidth, Number(size.width())},
        {kPaperHeight, Number(size.height())},
        {kOrientation, layout.orientation() == QPageLayout::Landscape ? "landscape" : "portrait"},
        {kMarginLeft, Number(margins.left())},
        {kMarginTop, Number(margins.top())},
        {kMarginRight, Number(margins.right())},
        {kMarginBottom, Number(margins.bottom())},
    };
    for (const auto& [key, value] : values) {
        if (!base::WriteSetting(key, value))
            return false;
    }
    return true;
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
    if (const auto& unsaved = UnsavedLayout())
        return *unsaved;
    return ReadLayout();
}

bool SetCurrentPageLayout(const QPageLayout& layout)
{
    if (!layout.isValid())
        return false;
    // The dialogs hand back what they were given when nothing was changed.
    const QPageLayout current = CurrentPageLayout();
    if (layout.isEquivalentTo(current) && layout.pageSize().id() == current.pageSize().id() && !UnsavedLayout())
        return true;
    if (!WriteLayout(layout)) {
        UnsavedLayout() = layout;
        return false;
    }
    UnsavedLayout().reset();
    return true;
}

void ApplyPageSetup(QPrinter& printer)
{
    printer.setPageLayout(CurrentPageLayout());
}

} // namespace web
