/*
 * Holds the fixed HTML patterns of the report pages as constant strings. Each one is completed by
 * reports::FillFormat, which fills its places in order from a list of texts that are already
 * formatted. Head and end patterns frame a page. The table-head patterns open a table that the row
 * patterns then fill. Several patterns leave a table or a row open on purpose, for a later piece
 * to close.
 */
#pragma once

// The fixed patterns report pages are written from. Places are printf-style
// ("%s", "%d", "%c", "%.3lf", "%0.2f") and are filled by reports::FillFormat with
// texts formatted beforehand; "%%" prints one percent sign. Every line break is LF.

namespace reports::patterns {

// Page head: fixed lines around the charset and the title.
inline constexpr const char* kPageHeadStart = "<html>\n<head>\n";
// The one place takes the charset name given by FormatPageHead.
inline constexpr const char* kPageMeta = "<meta http-equiv=\"Content-Type\"; content = \"text/html; charset=%s\" >\n";
// The one place takes the page title.
inline constexpr const char* kPageTitle = "<title>%s</title>\n";
// Closes the head and opens the body; kPageEnd closes the body again, so a page is these pieces
// plus the body in between.
inline constexpr const char* kPageHeadEnd =
    "</head>\n<body style=\"background-image:url(Pagebg.jpg);background-position:center top;\">\n";
// Closes the body opened by kPageHeadEnd.
inline constexpr const char* kPageEnd = "</body>\n</html>";
// Defines the classes table, td, td2, wtable, xtable and others, which the table and row patterns
// below refer to through class=.
inline constexpr const char* kPageStyle =
    "<STYLE>*{ FONT-FAMILY: \"MS Gothic\",\"Arial\"; }.title { FONT-SIZE: 18px; } TD { FONT-SIZE: 11pt } .small { FONT-SIZE: 9pt } a:link { color: #000000; text-decoration: none; } a:visited { color: #000000; text-decoration: none; } a:hover { color: #FF0000;  text-decoration: underline;} .table { BORDER-RIGHT: #000000 0px; BORDER-TOP: #000000 1px solid; BORDER-LEFT: #000000 1px solid; BORDER-BOTTOM: #000000 0px } .td { BORDER-RIGHT: #000000 1px solid; BORDER-TOP: #ffffff 0px; FONT-SIZE: 14px; BORDER-LEFT: #ffffff 0px; BORDER-BOTTOM: #000000 1px solid }  .td2 { BORDER-RIGHT:  #ffffff 0px; BORDER-TOP: #ffffff 0px; FONT-SIZE: 14px; BORDER-LEFT: #ffffff 0px; BORDER-BOTTOM: #000000 1px solid }  .NOPRINT { FONT-SIZE: 9pt; } .wtable { BORDER-RIGHT: #000000 1px solid; BORDER-TOP: #000000 1px solid; BORDER-LEFT: #000000 1px solid; BORDER-BOTTOM: #000000 1px solid } .lineone { BORDER-RIGHT: #ffffff 0px; BORDER-TOP: #000000 1px solid;  BORDER-LEFT: #ffffff 0px; BORDER-BOTTOM: #000000 1px solid } .lineone1 { BORDER-RIGHT:  #000000 1px solid; BORDER-TOP: #000000 1px solid;  BORDER-LEFT: #ffffff 0px; BORDER-BOTTOM: #000000 1px solid } .three { BORDER-RIGHT: #ffffff 0px; BORDER-TOP: #000000 1px solid;  BORDER-LEFT: #000000 1px solid; BORDER-BOTTOM: #000000 1px solid } .right { BORDER-RIGHT:  #000000 1px solid; BORDER-TOP: #ffffff 0px; BORDER-LEFT: #ffffff 0px; BORDER-BOTTOM: #ffffff 0px } .leftright { BORDER-RIGHT:  #000000 1px solid; BORDER-TOP: #ffffff 0px; BORDER-LEFT: #000000 1px solid; BORDER-BOTTOM: #ffffff 0px } .xtable { BORDER-RIGHT: #000000 1px solid; BORDER-TOP: #ffffff 0px; BORDER-LEFT: #000000 1px solid; BORDER-BOTTOM: #000000 1px solid } </STYLE>";

// Page frame
inline constexpr const char* kSpacer =
    "<TABLE width=590 align=center border=0 cellpadding=0 cellspacing=0><tr><td height=%d></td></tr></table>\n";
// The first place takes a spacer and the second takes the right-aligned footer text under the blue
// rule.
inline constexpr const char* kFooter =
    "%s<table cellSpacing=0 cellPadding=0 width=600 align=Center border=0><tr><td><hr color=#0080FF size=2></td></tr></table>\n<TABLE cellSpacing=0 cellPadding=0 width=590 align=center border=0><TR height=5><TD></TD></TR><TR align=right><TD colSpan=2>%s</TD></TR></table>\n";
// The number fills the image name, so mark 3 gives "YCMark3.jpg".
inline constexpr const char* kMarkImage =
    "<img src=YCMark%d.jpg border=0>";

// Examinee header block
inline constexpr const char* kHeaderBlock =
    "<table cellSpacing=4 cellPadding=0 width=600 align=Center border=0><tr><td align=middle colspan=3><font size=6>%s</font></td></tr><tr><td width=100%c colspan=3><hr color=#0080FF size=2></td></tr><tr><td width=30%c>%s: %s</td><td width=30%c align=center>%s: %s</td><td width=30%c align=center>%s: %d</td></tr><tr><td colspan=3><table width=100%c cellSpacing=0 cellPadding=0 ><tr><td width=50%c align=left>%s: %s</td><td width=50%c align=right>%s: %s</td></tr></table></td></tr><tr><td width=100%c colspan=3><hr color=#0080FF size=2></td></tr></table>\n";

// Value tables
inline constexpr const char* kTitleFrame =
    "<TABLE width=590 align=center border=0><TR><TD><Font size=3><STRONG>%s</STRONG></Font></TD></TR></TABLE>";
// The optional fourth head cell; FormatTableHead puts it in the last place of kTableHead, or puts
// an empty text there.
inline constexpr const char* kFourthHeadCell =
    "<TD class=td><STRONG>%s</STRONG></TD>";
// Five places: spacer and title, three header texts, then the fourth cell or nothing. The table is
// left open for the rows.
inline constexpr const char* kTableHead =
    "%s<TABLE class=table cellSpacing=0 cellPadding=3 width=590 align=center border=0><TR class=td align=middle bgcolor=b3d9ed height=28><TD class=td><STRONG>%s</STRONG></TD><TD class=td><STRONG>%s</STRONG></TD><TD class=td><STRONG>%s</STRONG></TD>%s</TR>";
inline constexpr const char* kValueRow =
    "<TR class=td align=left bgcolor=ebf5fb><TD class=td align=middle>%s</TD><TD class=td align=middle>%s.%.0lflf - %s.%.0lflf</TD><TD class=td align=middle>%s.%.0lflf</TD><TD class=td align=middle>%s</TD></TR>";
// A row of three cells, one fewer than kValueRow, with its third text in blue.
inline constexpr const char* kSystem8Row =
    "<TR class=td align=left bgcolor=ebf5fb><TD class=td align=middle>%s</TD><TD class=td align=middle>%s</TD><TD class=td align=middle><font color=0000FF>%s</font></TD></TR>";

// Summary tables
inline constexpr const char* kSummaryHead =
    "%s<TABLE class=table cellSpacing=0 cellPadding=3 width=590 align=center border=0><TR class=td align=middle bgcolor=b3d9ed height=28><TD class=td><STRONG>%s</STRONG></TD><TD class=td><STRONG>%s</STRONG></TD><TD class=td><STRONG>%s</STRONG></TD><TD class=td><STRONG>%s</STRONG></TD><TD class=td><STRONG>%s</STRONG></TD></TR>";
// Opens a summary row only; the name, item and advice cells are appended after it.
inline constexpr const char* kSummaryRowOpen =
    "<TR class=td align=left bgcolor=ebf5fb>";
// The rowspan lets one name cell cover several item rows; with rowspan=3 the next two rows carry
// item cells only.
inline constexpr const char* kSummaryNameCell =
    "<TD class=td align=middle rowspan=%d>%s</TD>";
// Three item cells that match the three middle headers of kSummaryHead.
inline constexpr const char* kSummaryItemCells =
    "<TD class=td align=middle>%s</TD><TD class=td align=middle>%s</TD><TD class=td align=middle>%s</TD>";
// Spans rows like the name cell, with a fixed width of 200 so longer advice wraps.
inline constexpr const char* kSummaryAdviceCell =
    "<TD class=td align=left rowspan=%d width=200>%s</TD>";

// Legend, ruler and section titles
inline constexpr const char* kLegend =
    "%s<TABLE cellSpacing=0 cellPadding=3 width=590 align=center border=0><TR align=middle><TD><STRONG>%s:</STRONG></TD><TD colspan=2><TABLE cellSpacing=0 cellPadding=0 border=0 width=100%%><TR><TD align=center>%s&nbsp;<B>%s</B></TD><TD align=center>%s&nbsp;<B>%s</B></TD></TR><TR><TD align=center>%s&nbsp;<B>%s</B></TD><TD align=center>%s&nbsp;<B>%s</B></TD></TR></TABLE></TD></TR>";
// The first place takes a spacer; then come four labels in columns 124, 150, 100 and 226 wide,
// which add up to the table width of 600.
inline constexpr const char* kRulerHead =
    "%s<TABLE align=center cellSpacing=0 cellPadding=0 width=600 bgColor=#c0c0c0 border=1><TR><TD align=middle width=124 bgColor=#c0c0c0><B><FONT size=2>%s</FONT></B></TD><TD align=middle width=150><B><FONT size=2>%s</FONT></B></TD><TD align=middle width=100><B><FONT size=2>%s</FONT></B></TD><TD align=middle width=226><B><FONT size=2>%s</FONT></B></TD></TR></TABLE>";
// A 100-wide blank cell, then ten tick cells of 50, make 600. The second row opens with the same
// blank cell and is left open for the ten labels.
inline constexpr const char* kRulerTicks =
    "<TABLE align=center cellSpacing=0 cellPadding=0 width=600 border=0><TR><TD width=100>&nbsp;<WBR></TD><TD align=middle width=50>|</TD><TD align=middle width=50>|</TD><TD align=middle width=50>|</TD><TD align=middle width=50>|</TD><TD align=middle width=50>|</TD><TD align=middle width=50>|</TD><TD align=middle width=50>|</TD><TD align=middle width=50>|</TD><TD align=middle width=50>|</TD><TD align=middle width=50>|</TD></TD></TR><TR><TD width=100>&nbsp;<WBR></TD>";
// The %s gets the text "%" from FormatRuler, so 30 is printed as "30%" without needing "%%".
inline constexpr const char* kRulerPercent =
    "<TD align=middle width=50><FONT size=2>%d%s</FONT></TD>";
// The place gets a text that is already formatted, such as "0.75".
inline constexpr const char* kRulerDecimal =
    "<TD align=middle width=50><FONT size=2>%0.2f</FONT></TD>";
// A two-column table is opened under its title, with a colon after the title, and is left open.
inline constexpr const char* kSection0 =
    "%s<TABLE cellSpacing=0 cellPadding=3 width=590 align=center border=0><TR><TD colspan=2><STRONG>%s:</STRONG></TD></TR>";
// A three-column table is opened under an indented title and is left open.
inline constexpr const char* kSection1 =
    "%s<TABLE cellSpacing=0 cellPadding=3 width=590 align=center border=0><TR align=left><TD colspan=3>&nbsp;&nbsp;<B>%s:</B></TD></TR>";
// A closed, shaded box with the title centred in it; it contains nothing else.
inline constexpr const char* kSection2 =
    "%s<TABLE class=wtable cellSpacing=4 cellPadding=3 width=590 align=center border=0 bgcolor=b3d9ed><TR><TD align=center><B>%s</B></TD></TR></TABLE>";

// Health-standard and explanation blocks
inline constexpr const char* kAdviceRow3 =
    "<TR><TD colspan=2 height=8> </TD></TR><TR><TD colspan=2>%s</TD></TR><TR><TD>&nbsp;</TD><TD>%s</TD></TR><TR><TD>&nbsp;</TD><TD>%s</TD></TR>";
// Seven texts: a heading across three columns, then three rows of two texts. The three %c places
// follow the column widths.
inline constexpr const char* kAdviceRow7 =
    "<TR><TD colspan=3 height=8> </TD></TR><TR><TD colspan=3>%s</TD></TR><TR align=left><TD width=20%c>&nbsp;</TD><TD width=30%c>%s</TD><TD width=50%c>%s</TD></TR><TR align=left><TD>&nbsp;</TD><TD>%s</TD><TD>%s</TD></TR><TR align=left><TD>&nbsp;</TD><TD>%s</TD><TD>%s</TD></TR>";
// A spacer row and a single text row in one column.
inline constexpr const char* kAdviceRow8 =
    "<TR><TD height=8> </TD></TR><TR align=left><TD>%s</TD></TR>";
// A label with a range given to three decimals and its text, followed by an upper bound and a
// lower bound, each with its own text.
inline constexpr const char* kMode3Row =
    "<TR><TD colspan=3 height=8> </TD></TR><TR align=middle><TD>%s:</TD><TD colspan=2>%0.3f - %0.3f (%s)</TD></TR><TR align=middle><TD>&nbsp;</TD><TD>>%0.3f (%s)</TD><TD><%0.3f (%s)</TD></TR>";
// A label and two texts, then a second row of two texts; the pattern ends with an opened "<TR>".
inline constexpr const char* kOtherModeRow =
    "<TR><TD colspan=3 height=8> </TD></TR><TR align=middle><TD>%s:</TD><TD>%s</TD><TD>%s</TD></TR><TR align=middle><TD>&nbsp;</TD><TD>%s</TD><TD>%s</TD></TR><TR>";
// A spacer row across three columns, then the end of the open table.
inline constexpr const char* kStandardEnd =
    "<TR><TD colspan=3 height=8> </TD></TR></TABLE>";
// A closed box whose bold heading is made of two texts joined, with the explanation text under it.
inline constexpr const char* kExplanationItem =
    "<TABLE class=xtable cellSpacing=4 cellPadding=0 width=590 align=center border=0 bgcolor=ebf5fb><TR><TD><B>%s%s:</B></TD></TR><TR><TD>%s</TD></TR></TABLE>";

} // namespace reports::patterns
