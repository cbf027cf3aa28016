#pragma once
#include <map>
#include <string>
#include <vector>

// Reads back the PDF files our writer makes, for tests: objects by number,
// inflated streams, and per page the text runs (decoded through the fonts'
// ToUnicode maps), images and rectangles the content stream draws.
class PdfProbe {
public:
    struct TextRun {
        double x = 0;
        double y = 0; // baseline
        double size = 0;
        double width = 0;
        std::string text; // UTF-8
        std::string font; // resource name
        bool bold = false;
        std::string fill; // "r g b" as written
    };
    struct ImageUse {
        std::string name;
        double x = 0, y = 0, width = 0, height = 0;
    };
    struct Rect {
        double x = 0, y = 0, width = 0, height = 0;
    };
    struct Segment {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::string stroke; // stroke colour operands in force
        double width = 1;
    };
    struct Page {
        int object = 0;
        std::string content;
        std::map<std::string, int> fonts; // resource name -> font object
        std::map<std::string, int> images;
        std::vector<TextRun> runs;
        std::vector<ImageUse> imageUses;
        std::vector<Rect> rects;
        std::vector<Segment> segments;

        // The text of all runs, a line break between runs that do not continue one another.
        std::string Text() const;
        // Runs whose text contains `needle`.
        std::vector<TextRun> Find(const std::string& needle) const;
    };

    // False when the file cannot be read or an object cannot be parsed.
    bool Load(const std::string& path);

    std::string Dictionary(int object) const; // the object's text without stream data
    std::string Stream(int object) const;     // inflated stream data
    bool HasStream(int object) const;
    std::vector<int> Objects() const;

    std::string trailer;
    std::vector<Page> pages;
    // Code maps of the font objects: code -> UTF-8.
    std::map<int, std::map<int, std::string>> fontMaps;

    // A number after "/Key " in a dictionary text, or -1.
    static int Reference(const std::string& dictionary, const std::string& key);

private:
    struct Object {
        std::string dictionary;
        std::string stream;
        bool hasStream = false;
    };
    std::map<int, Object> objects_;
    void ReadPage(int object);
};

// Runs a program and returns its exit code, its standard output in `out`.
int RunTool(const std::string& program, const std::vector<std::string>& arguments, std::string* out = nullptr);

// A word as pdftotext -bbox finds it: page (from 1), box in points with y
// running down from the top of the page, and the text (UTF-8, entities as
// the tool writes them).
struct WordBox {
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
};
// The words of a PDF file; empty when the tool cannot read it.
std::vector<WordBox> WordBoxes(const std::string& path);
