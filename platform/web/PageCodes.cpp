#include "platform/web/PageCodes.h"

#include <QStringList>

namespace web {
namespace {

// The text a code letter stands for; false for a letter that is no code.
bool CodeText(QChar code, const PageFacts& facts, QString& out)
{
    switch (code.unicode()) {
    case u'w': out = facts.title; return true;
    case u'u': out = facts.url; return true;
    case u'd': out = facts.date.toString(QStringLiteral("yyyy/MM/dd")); return true;
    case u'D': out = facts.date.toString(QStringLiteral("yyyy'年'M'月'd'日'")); return true;
    case u't': out = facts.time.toString(QStringLiteral("H:mm:ss")); return true;
    case u'T': out = facts.time.toString(QStringLiteral("HH:mm:ss")); return true;
    case u'p': out = QString::number(facts.page); return true;
    case u'P': out = QString::number(facts.pageCount); return true;
    case u'&': out = QStringLiteral("&"); return true;
    default: return false;
    }
}

} // namespace

PageBand ExpandPageCodes(const QString& text, const PageFacts& facts)
{
    // The text is split at &b before anything is expanded, so a title or an
    // address that holds "&b" never moves a part.
    QStringList parts{QString()};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'&' || i + 1 == text.size()) {
            parts.back() += c;
            continue;
        }
        const QChar code = text.at(i + 1);
        QString expanded;
        if (code == u'b') {
            parts.append(QString());
            ++i;
        } else if (CodeText(code, facts, expanded)) {
            parts.back() += expanded;
            ++i;
        } else {
            parts.back() += c;
        }
    }

    PageBand band;
    band.left = parts.at(0);
    if (parts.size() == 2) {
        band.right = parts.at(1);
    } else if (parts.size() >= 3) {
        band.center = parts.at(1);
        for (qsizetype k = 2; k < parts.size(); ++k)
            band.right += parts.at(k);
    }
    return band;
}

} // namespace web
