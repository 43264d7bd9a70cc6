/*
 * Lower-cases UTF-8 text and swaps in new character lists. ASCII letters are folded directly,
 * other code points through one C.UTF-8 locale that is created on first use and then reused. The
 * session's key joins two lower-cased names, so spellings that differ only in case give the same
 * key.
 */
#include "state/session.h"

#include <clocale>
#include <cwctype>

#include <locale.h>

#include "utf8/utf8.h"

namespace client {
namespace {

// The C.UTF-8 locale carries the full Unicode case tables; the process locale is left alone.
locale_t utf8_locale() {
    static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return loc;
}

}  // namespace

std::string to_lower_unicode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const locale_t loc = utf8_locale();
    for (size_t i = 0; i < text.size();) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            out += (b0 >= 'A' && b0 <= 'Z') ? static_cast<char>(b0 + 32) : static_cast<char>(b0);
            ++i;
            continue;
        }
        if (loc == static_cast<locale_t>(nullptr)) {
            out.append(text, i, std::string::npos);
            break;
        }
        const utf8::CodePoint cp = utf8::decode_at(text, i);
        if (cp.size == 0) {  // not UTF-8: kept as it is
            out += text[i];
            ++i;
            continue;
        }
        // The lower-case form can take a different number of bytes, so the loop advances by the
        // size it decoded, not the size it wrote.
        utf8::append(out, static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp.value), loc)));
        i += cp.size;
    }
    return out;
}

void replace_characters(Session& session, std::vector<game::CharacterSummary> characters) {
    session.characters = std::move(characters);
    ++session.characters_rev;
    const size_t count = session.characters.size();
    // "None" is the largest size_t and would pass the bounds test, so it is ruled out first. With
    // row 4 highlighted and three characters left, row 2 is highlighted.
    if (session.selected != NO_CHARACTER_SELECTED && session.selected >= count)
        session.selected = count == 0 ? NO_CHARACTER_SELECTED : count - 1;
}

std::string Session::char_key() const {
    return to_lower_unicode(account) + ":" + to_lower_unicode(character);
}

}  // namespace client
