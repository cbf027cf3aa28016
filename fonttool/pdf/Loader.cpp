#include "fonttool/pdf/Decimal.h"
#include "fonttool/pdf/Diagnostics.h"
#include "fonttool/pdf/Input.h"
#include "fonttool/pdf/Pdf.h"
#include "fonttool/pdf/StreamCodec.h"
#include "platform/base/NumberFormat.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace corvelle {

namespace {

// A failure of the loader itself; it never leaves PDF::Load.
struct LoadFailure {
    std::string reason;
};

[[noreturn]] void Fail(int code)
{
    throw LoadFailure{base::FormatInt(code)};
}

// The file leads the load to more work than its size allows; nothing is
// read past it.
struct OverBudget : LoadFailure {};
constexpr const char* kTooManyRows = "More cross-reference rows than the file can hold.";
constexpr const char* kOverlapping = "Objects overlap more than the file can hold.";
constexpr const char* kInflating = "Object streams inflate to more than the file can hold.";

// Every row of cross-reference data stands for an object or a free number,
// and a file holds fewer objects than bytes: the rows of all sections
// together may number at most the file's bytes, or this many in a smaller
// file. Without a bound a few kilobytes of compressed rows would cost
// minutes and gigabytes.
constexpr std::uint64_t kMinRowBudget = 4096;

// The objects of a sound file do not overlap, so the load reads each byte of
// the file, and of an object stream's data, about once: again only a
// stream's dictionary when the stream waits for its length object. Bytes
// read again may number at most the file's bytes, or this many in a smaller
// file. Without a bound rows or entries that all lead into one long region
// would read it once each: minutes and gigabytes for a file of a megabyte.
constexpr std::uint64_t kMinRereadBudget = std::uint64_t{64} << 10;

// The parts of one text (the file, or an object stream's data) that the load
// has looked at, as disjoint ranges of positions.
class ReadRanges {
public:
    // Notes the positions from `from` up to `to` as read, and gives how many
    // of them had been read before.
    std::uint64_t Add(std::size_t from, std::size_t to)
    {
        if (from >= to)
            return 0;
        std::uint64_t again = 0;
        auto range = ranges_.upper_bound(from);
        if (range != ranges_.begin() && std::prev(range)->second >= from)
            --range;
        std::size_t start = from;
        std::size_t end = to;
        while (range != ranges_.end() && range->first <= to) {
            const std::size_t low = std::max(range->first, from);
            const std::size_t high = std::min(range->second, to);
            again += high > low ? high - low : 0;
            start = std::min(start, range->first);
            end = std::max(end, range->second);
            range = ranges_.erase(range);
        }
        ranges_.emplace(start, end);
        return again;
    }

private:
    std::map<std::size_t, std::size_t> ranges_; // start to end
};

struct Record {
    bool pending = true;
    std::uint32_t kind = 0;
    std::uint64_t offset = 0; // kind 1: byte offset; kind 2: index in the object stream
    std::uint32_t number = 0;
    std::uint32_t generation = 0;
    std::uint32_t stream = 0; // kind 2: number of the object stream
};

class ParsingObjects {
public:
    explicit ParsingObjects(PDF& pdf) : pdf_(pdf), old_(pdf.parsingObjects) { pdf.parsingObjects = true; }
    ~ParsingObjects() { pdf_.parsingObjects = old_; }
    ParsingObjects(const ParsingObjects&) = delete;
    ParsingObjects& operator=(const ParsingObjects&) = delete;

private:
    PDF& pdf_;
    bool old_;
};

class Loader {
public:
    Loader(PDF& pdf, Input& in)
        : pdf_(pdf),
          in_(in),
          data_(in.Data()),
          rowBudget_(std::max<std::uint64_t>(data_.size(), kMinRowBudget)),
          rereadBudget_(std::max<std::uint64_t>(data_.size(), kMinRereadBudget)),
          inflateBudget_(ObjectDataBudget(data_.size()))
    {
    }

    void Run()
    {
        ReadHeader();
        const std::size_t startxref = FindStartxref();
        const std::int64_t xrefOffset = FindSection(ReadStartxref(startxref), startxref);
        std::vector<Record> rows;
        const bool table = ReadSection(xrefOffset, startxref, pdf_.trailer, rows);
        if (in_.Tell() != startxref)
            Fail(13);
        if (pdf_.trailer.Has("/Encrypt"))
            throw LoadFailure{"Encrypted file is not supported."};
        ReadEarlierSections(xrefOffset, table, std::move(rows));
        ReadObjects();
        MatchGenerations();
        MarkUnreadObjects();
        pdf_.Compact();
    }

private:
    void ReadHeader()
    {
        if (in_.Peek() != '%')
            Fail(1);
        pdf_.header.clear();
        while (in_.Peek() == '%') {
            const std::size_t start = in_.Tell();
            while (!IsEnd(in_) && in_.Peek() != '\n' && in_.Peek() != '\r')
                in_.Get();
            while (in_.Peek() == '\n' || in_.Peek() == '\r')
                in_.Get();
            pdf_.header.append(data_.substr(start, in_.Tell() - start));
        }
    }

    // Steps back from the end to the last "startxref".
    std::size_t FindStartxref()
    {
        static constexpr std::string_view kList = "startxref \r\n0123456789";
        std::int64_t pos = static_cast<std::int64_t>(data_.size()) - 18;
        for (;;) {
            if (pos < 0 || pos >= static_cast<std::int64_t>(data_.size()))
                Fail(2);
            const std::size_t p = kList.find(data_[static_cast<std::size_t>(pos)]);
            if (p == std::string_view::npos)
                Fail(2);
            if (p == 0)
                break;
            pos -= static_cast<std::int64_t>(p > 9 ? 9 : p);
        }
        return static_cast<std::size_t>(pos);
    }

    std::int32_t ReadStartxref(std::size_t startxref)
    {
        in_.Seek(static_cast<std::int64_t>(startxref));
        if (!MatchKeyword(in_, "startxref"))
            Fail(3);
        SkipWhite(in_);
        const std::int32_t offset = ReadInteger(in_);
        SkipWhite(in_);
        if (!MatchKeyword(in_, "%%EOF"))
            Fail(3);
        SkipWhite(in_);
        if (!IsEnd(in_))
            Fail(4);
        return offset;
    }

    // Some writers miscount the offset by a byte or two, so that it points
    // into the section's first token ("8 0 obj" inside "18 0 obj") or at
    // the line end before it. Taken as it stands such an offset would read
    // another object number, or fail. The section is found at the start of
    // the token the offset points into (no further back than the longest
    // token a section starts with) or after the white bytes it points at;
    // what is found there must still read as a whole section that ends at
    // "startxref".
    std::int64_t FindSection(std::int32_t offset, std::size_t startxref) const
    {
        static constexpr std::size_t kLongestToken = 10; // digits of an object number
        if (offset <= 0 || static_cast<std::size_t>(offset) >= startxref)
            return offset;
        auto regular = [this](std::size_t at) {
            const auto c = static_cast<unsigned char>(data_[at]);
            return !IsWhite(c) && !IsDelimiter(c);
        };
        std::size_t at = static_cast<std::size_t>(offset);
        if (regular(at)) {
            const std::size_t limit = at > kLongestToken ? at - kLongestToken : 0;
            while (at > limit && regular(at - 1))
                --at;
            return at > 0 && regular(at - 1) ? offset : static_cast<std::int64_t>(at);
        }
        while (at < startxref && IsWhite(static_cast<unsigned char>(data_[at])))
            ++at;
        return static_cast<std::int64_t>(at);
    }

    // Reads the section at `offset` into `rows`, and its trailer (or the
    // stream's dictionary) into `trailer`. True for a classic table.
    bool ReadSection(std::int64_t offset, std::size_t end, PDF::Item& trailer, std::vector<Record>& rows)
    {
        in_.Seek(offset);
        if (MatchKeyword(in_, "xref")) {
            ReadClassicTable(end, trailer, rows);
            return true;
        }
        ReadXrefStream(offset, trailer, rows);
        return false;
    }

    void ReadClassicTable(std::size_t end, PDF::Item& trailer, std::vector<Record>& rows)
    {
        SkipWhite(in_);
        while (in_.Tell() < end && IsDigit(in_.Peek())) {
            const std::int32_t first = ReadInteger(in_);
            SkipWhite(in_);
            const std::int32_t count = ReadInteger(in_);
            SkipWhite(in_);
            for (std::int64_t i = 0; i < count; ++i) {
                if (IsEnd(in_))
                    Fail(8);
                if (in_.Size() - in_.Tell() < 20)
                    Fail(9);
                const std::string_view entry = data_.substr(in_.Tell(), 20);
                in_.Seek(static_cast<std::int64_t>(in_.Tell() + 20));
                if (!IsClassicEntry(entry))
                    Fail(6);
                Spend(rowBudget_, 1, kTooManyRows);
                Record record;
                record.kind = entry[17] == 'n' ? 1 : 0;
                record.offset = DigitsValue(entry.substr(0, 10));
                record.number = static_cast<std::uint32_t>(first) + static_cast<std::uint32_t>(i);
                record.generation = static_cast<std::uint32_t>(DigitsValue(entry.substr(11, 5)));
                rows.push_back(record);
            }
        }
        SkipWhite(in_);
        if (!MatchKeyword(in_, "trailer"))
            Fail(10);
        SkipWhite(in_);
        if (in_.Get() != '<' || in_.Get() != '<')
            Fail(11);
        SkipWhite(in_);
        if (!Read(in_, fileRead_, [&] { return trailer.Parse(PDF::Type::dictionary, in_); }))
            Fail(12);
        SkipWhite(in_);
    }

    static bool IsClassicEntry(std::string_view e)
    {
        for (std::size_t i = 0; i < 10; ++i)
            if (!IsDigit(static_cast<unsigned char>(e[i])))
                return false;
        for (std::size_t i = 11; i < 16; ++i)
            if (!IsDigit(static_cast<unsigned char>(e[i])))
                return false;
        return e[10] == ' ' && e[16] == ' ' && (e[17] == 'n' || e[17] == 'f') &&
               IsWhite(static_cast<unsigned char>(e[18])) && (e[19] == '\r' || e[19] == '\n');
    }

    static std::uint64_t DigitsValue(std::string_view digits)
    {
        std::uint64_t value = 0;
        for (const char c : digits)
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
        return value;
    }

    void ReadXrefStream(std::int64_t xrefOffset, PDF::Item& trailer, std::vector<Record>& rows)
    {
        ReadInteger(in_);
        in_.Seek(xrefOffset);
        PDF::Item xref(trailer.owner);
        Read(in_, fileRead_, [&] { return xref.Parse(PDF::Type::objectreading, in_); });
        SkipWhite(in_);
        PDF::Item& body = xref.AsObject();
        body.AsName("/Type", "/XRef");
        xrefStreams_.insert(static_cast<std::uint64_t>(xrefOffset));

        std::int64_t widths[3] = {0, 0, 0};
        const auto& w = body.Get("/W").AsArray();
        for (std::size_t i = 0; i < w.size(); ++i) {
            const std::int32_t width = w[i].AsInteger();
            if (i >= 3)
                Fail(14);
            widths[i] = width;
        }
        if (widths[0] + widths[1] + widths[2] == 0)
            Fail(15);
        const std::vector<std::pair<std::int64_t, std::int64_t>> subsections = Subsections(body);

        // A negative width reads nothing; an entry that reads no byte at all
        // could never end the table.
        std::uint64_t entryBytes = 0;
        for (const std::int64_t width : widths)
            entryBytes += width > 0 ? static_cast<std::uint64_t>(width) : 0;
        if (entryBytes == 0)
            Fail(15);

        // Inflated no further than the rows left in the budget need; a
        // predictor adds at most one byte per byte of a row.
        std::optional<std::string> within =
            body.DecodeStreamWithin(entryBytes > MaxInflatedBytes() ? UINT64_MAX : (rowBudget_ + 1) * 2 * entryBytes);
        if (!within)
            OverRun(kTooManyRows);
        const std::string decoded = std::move(*within);
        std::uint64_t listed = 0;
        for (const auto& subsection : subsections)
            listed += static_cast<std::uint64_t>(subsection.second);
        Spend(rowBudget_, std::min<std::uint64_t>(listed, decoded.size() / entryBytes), kTooManyRows);

        // The rows are numbered by the subsections; rows beyond them are not
        // part of the table, and the table may end before them.
        std::uint64_t pos = 0;
        for (const auto& [first, count] : subsections) {
            for (std::int64_t i = 0; i < count && pos + entryBytes <= decoded.size(); ++i) {
                std::uint32_t field[3] = {0, 0, 0};
                for (int k = 0; k < 3; ++k) {
                    for (std::int64_t b = 0; b < widths[k]; ++b)
                        field[k] = (field[k] << 8) | static_cast<unsigned char>(decoded[pos++]);
                }
                Record record;
                record.kind = field[0];
                record.number = static_cast<std::uint32_t>(first + i);
                if (field[0] == 2) {
                    record.offset = field[2];
                    record.stream = field[1];
                } else {
                    record.offset = field[1];
                    record.generation = field[2];
                }
                rows.push_back(record);
            }
        }

        trailer.Reset();
        trailer.type = PDF::Type::dictionary;
        trailer.dict = std::move(body.dict);
        for (const char* key : {"/Type", "/Filter", "/W", "/Length", "/DecodeParms"})
            trailer.dict.erase(key);
    }

    // The subsections of a cross-reference stream as (first number, count):
    // the pairs of "/Index", by default one from 0 over "/Size".
    static std::vector<std::pair<std::int64_t, std::int64_t>> Subsections(const PDF::Item& body)
    {
        static constexpr std::int64_t kNumbers = std::int64_t{INT32_MAX} + 1;
        if (!body.Has("/Index")) {
            std::int64_t size = kNumbers;
            if (!body.Has("/Size") || body.Get("/Size").type != PDF::Type::integer ||
                !ToDecimal(body.Get("/Size").text, size))
                size = kNumbers;
            return {{0, std::clamp<std::int64_t>(size, 0, kNumbers)}};
        }
        const std::vector<PDF::Item>& index = body.Get("/Index").AsArray();
        if (index.size() % 2 != 0)
            Fail(16);
        std::vector<std::pair<std::int64_t, std::int64_t>> subsections;
        for (std::size_t i = 0; i < index.size(); i += 2) {
            const std::int64_t first = index[i].AsInteger();
            const std::int64_t count = index[i + 1].AsInteger();
            if (first < 0 || count < 0 || first + count > kNumbers)
                Fail(16);
            subsections.emplace_back(first, count);
        }
        return subsections;
    }

    // The sections before the last one: the stream a classic table names
    // in "/XRefStm", and the "/Prev" chain. Of the rows for one number the
    // newest section's stands; within a hybrid section the table's objects
    // come first, then the stream's rows, then the table's free rows. A
    // section that cannot be read ends the chain: the objects only it might
    // list stay unknown.
    void ReadEarlierSections(std::int64_t offset, bool table, std::vector<Record> rows)
    {
        std::unordered_set<std::int64_t> visited{offset};
        PDF::Item scratch;
        const PDF::Item* trailer = &pdf_.trailer;
        for (;;) {
            std::int64_t prev = -1;
            const bool linked = Succeeds([&] { prev = LinkOf(*trailer, "/Prev"); });
            std::vector<Record> streamRows;
            const bool streamRead = !table || Succeeds([&] {
                // Sections of an update may name the stream of the file they
                // update; its rows stand already.
                const std::int64_t xrefStm = LinkOf(*trailer, "/XRefStm");
                if (xrefStm >= 0 && !xrefStreams_.count(static_cast<std::uint64_t>(xrefStm))) {
                    in_.Seek(xrefStm);
                    PDF::Item streamTrailer;
                    ReadXrefStream(xrefStm, streamTrailer, streamRows);
                }
            });
            for (const Record& record : rows) {
                if (record.kind != 0)
                    Decide(record);
            }
            for (const Record& record : streamRows)
                Decide(record);
            // Without the stream the table's free rows may hide objects.
            if (!streamRead) {
                incomplete_ = true;
                return;
            }
            for (const Record& record : rows) {
                if (record.kind == 0)
                    Decide(record);
            }
            if (!linked || (prev >= 0 && !visited.insert(prev).second)) {
                incomplete_ = true;
                return;
            }
            if (prev < 0)
                return;
            rows.clear();
            scratch.Reset();
            if (!Succeeds([&] { table = ReadSection(prev, data_.size(), scratch, rows); })) {
                incomplete_ = true;
                return;
            }
            trailer = &scratch;
        }
    }

    // Runs a step that reads an earlier section; false when the section
    // cannot be read. A spent budget ends the whole load.
    template <typename Step>
    static bool Succeeds(Step step)
    {
        try {
            step();
            return true;
        } catch (const OverBudget&) {
            throw;
        } catch (const LoadFailure&) {
        } catch (const std::exception&) {
        }
        return false;
    }

    // The offset a trailer entry gives, or -1 when the entry is absent.
    static std::int64_t LinkOf(const PDF::Item& trailer, std::string_view key)
    {
        if (!trailer.Has(key))
            return -1;
        const std::int32_t offset = trailer.Get(key).AsInteger();
        if (offset < 0)
            throw PDF::LogicError("Negative offset of a cross-reference section.");
        return offset;
    }

    void Decide(const Record& record)
    {
        if (!decided_.insert(record.number).second)
            return;
        if (record.kind == 0)
            free_.insert(record.number);
        else
            records_.push_back(record);
    }

    [[noreturn]] void OverRun(const char* what)
    {
        pdf_.damaged = true;
        throw OverBudget{{what}};
    }

    // Takes `amount` from `budget`, or fails the load with `what`.
    void Spend(std::uint64_t& budget, std::uint64_t amount, const char* what)
    {
        if (amount > budget)
            OverRun(what);
        budget -= amount;
    }

    // Runs a parse from where `in` stands and pays for the bytes it looked
    // at that `read` holds already, whether it succeeds, fails or asks to
    // wait.
    template <typename Parse>
    bool Read(Input& in, ReadRanges& read, Parse parse)
    {
        const std::size_t from = in.Tell();
        in.MarkReach();
        const auto pay = [&] {
            Spend(rereadBudget_, read.Add(from, in.Reach()), kOverlapping);
        };
        bool result = false;
        try {
            result = parse();
        } catch (...) {
            pay();
            throw;
        }
        pay();
        return result;
    }

    // Objects are read in dependency order: a stream whose length object is
    // not read yet, and the records of an object stream not read yet, wait
    // for that object and are tried again once it has been read.
    void ReadObjects()
    {
        std::unordered_map<std::uint32_t, std::size_t> bucketOf;
        for (std::size_t i = 0; i < records_.size(); ++i) {
            Record& record = records_[i];
            // A cross-reference stream is not one of the document's objects.
            if (record.kind == 1 && xrefStreams_.count(record.offset)) {
                free_.insert(record.number);
                record.pending = false;
                continue;
            }
            if (record.kind == 1 || record.kind == 2) {
                inUse_.insert(static_cast<std::int32_t>(record.number));
                pdf_.GetObject(static_cast<std::int32_t>(record.number))->generation = Generation(record);
            }
            if (record.kind == 1) {
                work_.push_back({false, i});
            } else if (record.kind == 2) {
                auto [bucket, added] = bucketOf.emplace(record.stream, buckets_.size());
                if (added)
                    buckets_.push_back({record.stream, {}});
                buckets_[bucket->second].records.push_back(i);
            }
        }
        for (std::size_t b = 0; b < buckets_.size(); ++b)
            work_.push_back({true, b});

        while (!work_.empty()) {
            const Task task = work_.front();
            work_.pop_front();
            if (task.bucket)
                ReadObjectStream(buckets_[task.id]);
            else
                ReadObjectAt(records_[task.id], task.id);
        }
    }

    void ReadObjectAt(Record& record, std::size_t id)
    {
        const auto number = static_cast<std::int32_t>(record.number);
        const std::shared_ptr<PDF::Item> object = pdf_.GetObject(number);
        if (object->type == PDF::Type::object) { // listed twice: the first one read stands
            record.pending = false;
            return;
        }
        // What could not be read at an offset cannot be read there for
        // another row: a parse that fails does not depend on what has been
        // read since (a stream whose length object is not read yet waits).
        bool read = false;
        if (!unreadable_.count(record.offset)) {
            ParsingObjects guard(pdf_);
            in_.Seek(record.offset > static_cast<std::uint64_t>(INT64_MAX) ? -1 : static_cast<std::int64_t>(record.offset));
            try {
                read = Read(in_, fileRead_, [&] { return object->Parse(PDF::Type::objectreading, in_); });
            } catch (const PDF::LogicError& e) {
                if (std::string_view(e.what()).substr(0, 7) != "RETRY: ")
                    throw;
                object->Reset();
                object->number = number;
                object->generation = Generation(record);
                waiting_[pdf_.awaitedNumber].push_back({false, id});
                return;
            }
        }
        if (!read) {
            unreadable_.insert(record.offset);
            object->Reset();
            object->number = number;
            object->generation = Generation(record);
            return;
        }
        // Rows that lead to another object's header are swapped or copied:
        // reading the object there would move it.
        if (object->number != number || object->generation != Generation(record)) {
            pdf_.damaged = true;
            throw LoadFailure{"The row of object " + base::FormatInt(number) + " finds object " +
                              base::FormatInt(object->number) + " " + base::FormatInt(object->generation) + "."};
        }
        record.pending = false;
        Loaded(number);
    }

    static std::int32_t Generation(const Record& record)
    {
        return record.kind == 1 ? static_cast<std::int32_t>(std::min<std::uint32_t>(record.generation, INT32_MAX)) : 0;
    }

    struct Bucket {
        std::uint32_t stream;
        std::vector<std::size_t> records;
    };

    void ReadObjectStream(Bucket& bucket)
    {
        const auto streamNumber = static_cast<std::int32_t>(bucket.stream);
        const std::shared_ptr<PDF::Item> stream = pdf_.GetObject(streamNumber);
        if (stream->type != PDF::Type::object) {
            waiting_[streamNumber].push_back({true, static_cast<std::size_t>(&bucket - buckets_.data())});
            return;
        }
        const PDF::Item& body = stream->AsObject();
        if (!body.Get("/Type").IsName("/ObjStm"))
            return;
        const std::int32_t first = body.Get("/First").AsInteger();
        const std::int32_t count = body.Get("/N").AsInteger();
        std::optional<std::string> inflated = body.DecodeStreamWithin(inflateBudget_);
        if (!inflated)
            OverRun(kInflating);
        const std::string decoded = std::move(*inflated);
        Spend(inflateBudget_, decoded.size(), kInflating);
        Input in(decoded);
        ReadRanges read;
        std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
        Read(in, read, [&] {
            for (std::int32_t i = 0; i < count; ++i) {
                const std::int32_t number = ReadInteger(in);
                SkipWhite(in);
                const std::int32_t offset = ReadInteger(in);
                SkipWhite(in);
                pairs.emplace_back(number, offset);
            }
            return true;
        });

        for (const std::size_t id : bucket.records) {
            Record& record = records_[id];
            if (record.offset >= pairs.size())
                continue;
            const auto& pair = pairs[static_cast<std::size_t>(record.offset)];
            const auto number = static_cast<std::int32_t>(record.number);
            if (pair.first != number) {
                pdf_.damaged = true;
                throw PDF::SyntaxError("Different object number in compressed object-stream");
            }
            const std::shared_ptr<PDF::Item> object = pdf_.GetObject(number);
            if (object->type == PDF::Type::object) {
                record.pending = false;
                continue;
            }
            in.Seek(std::int64_t{first} + pair.second);
            PDF::Item value(&pdf_);
            Read(in, read, [&] {
                SkipWhite(in);
                return value.ParseFirstValue(in);
            });
            if (value.items.empty())
                continue;
            object->Reset();
            object->type = PDF::Type::object;
            object->number = number;
            object->items.push_back(std::move(value.items.front()));
            record.pending = false;
            Loaded(number);
        }
    }

    void Loaded(std::int32_t number)
    {
        const auto found = waiting_.find(number);
        if (found == waiting_.end())
            return;
        for (const Task& task : found->second)
            work_.push_back(task);
        waiting_.erase(found);
    }

    // A reference to a listed object names its generation too; one that
    // names another generation finds nothing, so it is null.
    void MatchGenerations()
    {
        const auto absent = std::make_shared<PDF::Item>(&pdf_);
        std::vector<PDF::Item*> walk{&pdf_.trailer};
        for (const auto& object : pdf_.objects)
            walk.push_back(object.get());
        while (!walk.empty()) {
            PDF::Item* item = walk.back();
            walk.pop_back();
            if (item->type == PDF::Type::refer && item->target && inUse_.count(item->target->number) &&
                item->target->generation != item->generation)
                item->target = absent;
            for (PDF::Item& child : item->items)
                walk.push_back(&child);
            for (auto& entry : item->dict)
                walk.push_back(&entry.second);
        }
    }

    // An object the cross-reference data lists but that could not be read is
    // marked, so that a reference to it stops the save rather than being
    // dropped. When a section of the file could not be read, objects no
    // section read lists might have been in it and count the same.
    void MarkUnreadObjects()
    {
        for (const Record& record : records_) {
            if (!record.pending)
                continue;
            const auto object = pdf_.FindObject(static_cast<std::int32_t>(record.number));
            if (object && object->type != PDF::Type::object)
                object->failedToLoad = true;
        }
        if (!incomplete_)
            return;
        for (const auto& [number, position] : pdf_.index) {
            PDF::Item& object = *pdf_.objects[static_cast<std::size_t>(position)];
            if (object.type != PDF::Type::object && !free_.count(static_cast<std::uint32_t>(number)))
                object.failedToLoad = true;
        }
    }

    struct Task {
        bool bucket;
        std::size_t id;
    };

    PDF& pdf_;
    Input& in_;
    std::string_view data_;
    // Rows the sections not read yet may still hold.
    std::uint64_t rowBudget_;
    // Bytes the load may still read again, and object streams inflate to.
    std::uint64_t rereadBudget_;
    std::uint64_t inflateBudget_;
    ReadRanges fileRead_;
    // Offsets of the file where no object could be read.
    std::unordered_set<std::uint64_t> unreadable_;
    // One record per object number in use, from the newest section that
    // lists it; the numbers it lists free are kept apart.
    std::vector<Record> records_;
    std::unordered_set<std::uint32_t> free_;
    std::unordered_set<std::uint32_t> decided_;
    // Offsets of the cross-reference streams read.
    std::unordered_set<std::uint64_t> xrefStreams_;
    // Numbers of the objects the records find in the file or an object stream.
    std::unordered_set<std::int32_t> inUse_;
    // A section that might list further objects could not be read.
    bool incomplete_ = false;
    std::vector<Bucket> buckets_;
    std::deque<Task> work_;
    std::unordered_map<std::int32_t, std::vector<Task>> waiting_;
};

} // namespace

bool PDF::Load(Input& in)
{
    loadedBytes = in.Size();
    try {
        Loader(*this, in).Run();
        return true;
    } catch (const LoadFailure& failure) {
        WriteDiagnostic("CATCH " + failure.reason);
    } catch (const std::exception& e) {
        WriteDiagnostic(std::string("CATCH ") + e.what());
    }
    return false;
}

} // namespace corvelle
