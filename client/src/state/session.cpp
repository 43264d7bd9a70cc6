#include "state/session.h"

#include <clocale>
#include <cwctype>

#include <locale.h>

namespace client {
namespace {

// The C.UTF-8 locale carries the full Unicode case tables; the process locale is left alone.
locale_t utf8_locale() {
    static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return loc;
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string to_lower_unicode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const locale_t loc = utf8_locale();
    for (size_t i = 0; i < text.size();) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        const size_t len = b0 < 0x80 ? 1 : b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
        if (b0 < 0x80) {
            out += (b0 >= 'A' && b0 <= 'Z') ? static_cast<char>(b0 + 32) : static_cast<char>(b0);
            ++i;
            continue;
        }
        if (i + len > text.size() || loc == static_cast<locale_t>(nullptr)) {
            out.append(text, i, std::string::npos);
            break;
        }
        char32_t cp = b0 & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        append_utf8(out, static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), loc)));
        i += len;
    }
    return out;
}

void replace_characters(Session& session, std::vector<game::CharacterSummary> characters) {
    session.characters = std::move(characters);
    ++session.characters_rev;
    const size_t count = session.characters.size();
    if (session.selected != NO_CHARACTER_SELECTED && session.selected >= count)
        session.selected = count == 0 ? NO_CHARACTER_SELECTED : count - 1;
}

std::string Session::char_key() const {
    return to_lower_unicode(account) + ":" + to_lower_unicode(character);
}

}  // namespace client
