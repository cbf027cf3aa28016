#pragma once
#include <array>
#include <string>
#include <vector>

// The examinee block under a section title of the PDF report: name, sex and
// age on its first line, body type and measurement date on the second, each
// field in a column of its own (left, centre, right) so that none runs into
// another. A field too wide for its column is set smaller, down to a
// readable size; one still too wide gets a line of its own above its row,
// set smaller to fit the whole width or, failing that, wrapped at the
// normal size. Ordinary fields give two lines in a 26-point band. Fields
// are measured as the report prints them (pdf::PrintableText).
class ExamineeBlock {
public:
    static constexpr double kSize = 12;
    static constexpr double kMinSize = 9;
    static constexpr double kColumnGap = 12;
    static constexpr double kLinePitch = 15.692; // baseline to baseline: 26 less the ascender of the first line

    struct Text {
        std::string text; // UTF-8, as printed
        double x = 0;        // left end, from the block's left edge
        double baseline = 0; // from the block's top edge, downwards
        double size = kSize;
        std::size_t line = 0; // the block's lines counted from 0
    };

    // `fields` as shown ("名前: ..."), in the order name, sex, age, body
    // type, measurement date; `width` of the block in points.
    ExamineeBlock(const std::array<std::string, 5>& fields, double width);

    const std::vector<Text>& Texts() const { return texts_; }
    // From the top of the first line's letters down to the last baseline.
    double Height() const { return height_; }

private:
    std::vector<Text> texts_;
    double height_ = 0;
};
