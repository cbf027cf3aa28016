#pragma once
#include <QDate>
#include <QString>
#include <QTime>

namespace web {

// What the "&" codes of a printed page's header and footer stand for.
struct PageFacts {
    QString title; // &w
    QString url;   // &u
    QDate date;    // &d, &D
    QTime time;    // &t, &T
    int page = 1;      // &p
    int pageCount = 1; // &P
};

// A header or footer line split into the parts drawn at the left, in the
// middle and at the right of the page.
struct PageBand {
    QString left;
    QString center;
    QString right;
};

// Expands a page-setup header or footer text:
//   &w title, &u address, &d short date, &D long date, &t time, &T 24-hour
//   time, &p page number, &P page count, && one "&";
//   &b separates the parts: "a" is left, "a&bb" left and right, "a&bb&bc"
//   left, centre and right (anything after a third &b stays at the right).
// Any other "&" sequence is kept as written.
PageBand ExpandPageCodes(const QString& text, const PageFacts& facts);

} // namespace web
