#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"

namespace blush {

// Reads a record's reflected fields straight from JSON text, in one pass and without a document
// tree. Members are matched by name: when they come in declared order each is found at once,
// in any other order by a search of the object. Unknown members are skipped (and checked),
// missing ones keep the record's values, a member of the wrong JSON type keeps the value and
// is noted in Mistyped(). Numbers are read with a '.' whatever the locale; the texts "NaN",
// "Infinity" and "-Infinity" are read as floating values. Text that is not well-formed JSON
// fails the whole read (Error() says where); the record may then be partly filled.
//
// Usage: BeginRoot(), then the record's Reflect(reader), then EndRoot(), which is false when
// the text was malformed.
class JsonRecordReader final : public Fields {
public:
    // Reads `text`, whose root must be an object.
    explicit JsonRecordReader(std::string_view text);
    // Reads `text`, whose root must be an array, as the value of the only member
    // `wrapperMember` of an object around it (a bare array read through a one-field record).
    JsonRecordReader(std::string_view text, std::string_view wrapperMember);

    bool BeginRoot();
    // Checks the rest of the text; true when all of it was well-formed.
    bool EndRoot();

    bool Failed() const { return !_error.empty(); }
    // "malformed JSON at offset N: <what>"; empty while the text is well-formed.
    const std::string& Error() const { return _error; }
    // One line per member of the wrong type: "<path>: expected <kind>, got <kind>".
    const std::vector<std::string>& Mistyped() const { return _mistyped; }

    void Field(std::string_view name, bool& value) override;
    void Field(std::string_view name, std::int32_t& value) override;
    void Field(std::string_view name, std::int64_t& value) override;
    void Field(std::string_view name, float& value) override;
    void Field(std::string_view name, double& value) override;
    void Field(std::string_view name, std::string& value) override;
    void Field(std::string_view name, Vector2& value) override;
    void Field(std::string_view name, Vector3& value) override;
    void Field(std::string_view name, Vector4& value) override;
    void Field(std::string_view name, Quaternion& value) override;
    void Field(std::string_view name, Color& value) override;
    void Field(std::string_view name, Color32& value) override;
    void Field(std::string_view name, Rect& value) override;
    void EnumField(std::string_view name, int& value, std::span<const EnumName> names) override;
    // References are not part of records: the member is skipped.
    void ReferenceField(std::string_view name, Ref<Object>& value, const ReferenceTarget& target) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    std::size_t BeginList(std::string_view name, std::size_t currentSize) override;
    void EndList() override;
    using Fields::Field;

private:
    enum class Kind : std::uint8_t { Object, Array, Wrapper, Dead };
    struct Level {
        Kind kind;
        const char* first;   // the first member or element
        const char* cursor;  // the next member or element not yet taken, or the closing bracket
        std::string_view name;
        int index;           // the element being read, in arrays
        bool advance;        // the value last taken is at the cursor: move past it once read
    };
    struct NumberToken {
        const char* end = nullptr;
        bool integral = true;
    };

    const char* Take(std::string_view name);
    void Consumed(const char* valueEnd);
    const char* MemberHead(const char* p, std::string_view& key);
    const char* CloseObject(Level& level);
    const char* CloseArray(Level& level);

    const char* Ws(const char* p) const;
    template <bool Store>
    const char* String(const char* p, std::string* out);
    bool Hex4(const char* at, std::uint32_t& code) const;
    const char* Skip(const char* p, int depth);
    const char* FastSkip(const char* p);
    std::size_t CountElements(const char* p);
    bool Number(const char* p, NumberToken& token);
    template <class T>
    bool Integer(std::string_view name, const char* v, T& value);
    template <class T>
    bool Floating(std::string_view name, const char* v, T& value);
    bool NumberList(std::string_view name, float* out, int count);

    const char* Fail(const char* at, std::string_view what);
    void Mistyped(std::string_view name, const char* expected, const char* v);
    std::string Path(std::string_view name) const;

    const char* _begin;
    const char* _end;
    std::string_view _wrapperMember;
    std::vector<Level> _levels;
    std::string _key;
    std::string _error;
    std::vector<std::string> _mistyped;
};

}  // namespace blush
