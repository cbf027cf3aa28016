#pragma once

// Fixed report wording (UTF-8), addressed by array and index. HTML mark-up in the
// texts ("<br/>", "&nbsp;") is meant to be written into pages unescaped.

extern const char* const ReportTitles[6];
extern const char* const ExamineeLabels[7];
extern const char* const ResultHeaders[6];
extern const char* const SectionHeaders[6];

// Wording of the body-composition report.
extern const char* const BodyCompositionTitles[6];
extern const char* const BodyCompositionComponents[11];
extern const char* const BodyCompositionLabels[17];
extern const char* const BodyCompositionIndexes[13];
extern const char* const BodyCompositionClasses[23];
extern const char* const BodyCompositionControls[4];
extern const char* const BodyCompositionTexts[14];
