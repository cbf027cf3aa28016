/*
 * Loads the header data of one measurement and formats it as the header block of a page. Load
 * reads the measurement joined to its examinee and works out the age and the show column.
 * FormatHtml then fills kHeaderBlock from the loaded fields, so it needs a successful Load first.
 */
#include "app/reports/ReportHeader.h"

#include "app/catalogue/Vocabulary.h"
#include "app/reports/FillFormat.h"
#include "app/reports/HtmlFragments.h"
#include "app/reports/OleDate.h"
#include "app/reports/PagePatterns.h"
#include "app/shell/CAdoDatabase.h"
#include "platform/base/Messages.h"
#include "platform/base/NumberFormat.h"
#include "platform/db/Error.h"

int AgeInYears(std::optional<double> birthday, std::optional<double> date)
{
    auto parts = [](std::optional<double> d) {
        // A missing or invalid date gives year, month and day -1, so each date still yields
        // numbers for the sum below.
        db::DateParts p{-1, -1, -1, 0, 0, 0};
        if (d) {
            if (auto valid = reports::OleDateParts(*d))
                p = *valid;
        }
        return p;
    };
    db::DateParts b = parts(birthday);
    db::DateParts d = parts(date);
    int years = d.year - b.year;
    // The year difference drops by one when the birthday has not yet come in the measurement's
    // year: born month 5 day 10 and measured month 5 day 9, thirty years later, gives 29.
    if (d.month < b.month || (d.month == b.month && d.day < b.day))
        return years - 1;
    return years;
}

int ReportHeader::Load(int measId)
{
    MeasID = measId;
    CAdoDatabase db;
    if (!db.Open("Data.dll"))
        return 0;
    if (!db.OpenRecordset("SELECT md.ExamerID,md.MeasDate,md.Height,md.Weight,e.Name,e.Sex,e.Birthday,e.Result,e.BzHW "
                          "FROM MeasData md LEFT JOIN Examer e ON md.ExamerID=e.ExamerID WHERE md.MeasID=?",
                          {db::Variant::Integer(measId)}))
        return 0;
    try {
        db::Recordset& rs = *db.m_pRecordset;
        if (rs.IsEOF()) {
            rs.Close();
            return 0;
        }
        // Read everything first so that a failing column leaves the record as it was.
        // A missing examinee row (Null columns) gives empty texts.
        int examerId = static_cast<int>(rs.GetCollect("ExamerID").ToInt());
        std::string name = rs.GetCollect("Name").ToString();
        // A false Sex value reads as female.
        bool female = !rs.GetCollect("Sex").ToBool();
        std::string result = rs.GetCollect("Result").ToString();
        std::string height = rs.GetCollect("Height").ToString();
        std::string weight = rs.GetCollect("Weight").ToString();
        std::string bzhw = rs.GetCollect("BzHW").ToString();
        std::optional<double> birthday = reports::VariantToOleDate(rs.GetCollect("Birthday"));
        std::optional<double> measDate = reports::VariantToOleDate(rs.GetCollect("MeasDate"));

        ExamerID = examerId;
        Name = std::move(name);
        Female = female;
        // Result "X", height "170" and weight "65" give "X(170cm,65kg)".
        BodyType = result + "(" + height + "cm," + weight + "kg)";
        Height = std::move(height);
        Weight = std::move(weight);
        BzHW = std::move(bzhw);
        Age = AgeInYears(birthday, measDate);
        MeasDate = reports::FormatOleDate(measDate);
        // Ages of 10 and below use the children's column; older examinees get the column for their
        // sex.
        if (Age <= 10)
            ShowColumn = "IfShow_C";
        else
            ShowColumn = Female ? "IfShow_F" : "IfShow_M";
        rs.Close();
        return 1;
    } catch (const db::Error& e) {
        base::ShowMessage(e.Description());
        return 0;
    }
}

std::string ReportHeader::FormatHtml(const std::string& title, bool plainTitle) const
{
    // When plainTitle is false, title "T" is shown as "(T) " followed by ReportTitles[1].
    std::string shownTitle = plainTitle ? title : "(" + title + ") " + ReportTitles[1];
    const char* sex = Female ? ExamineeLabels[6] : ExamineeLabels[5];
    // The texts follow the places of kHeaderBlock in order. Each "%" fills a %c, so the widths
    // read "100%" and "30%". Name and BodyType are escaped because they come from typed text.
    return reports::FillFormat(reports::patterns::kHeaderBlock,
                               {shownTitle, "%", "%", ExamineeLabels[0], EscapeHtml(Name), "%", ExamineeLabels[1], sex,
                                "%", ExamineeLabels[2], base::FormatInt(Age), "%", "%", ExamineeLabels[3],
                                EscapeHtml(BodyType), "%", ExamineeLabels[4], MeasDate, "%"});
}
