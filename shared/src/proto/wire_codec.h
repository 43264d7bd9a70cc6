#pragma once

// Generic encoding and decoding of every wire type: primitives, texts, optionals, lists, maps, pairs,
// records (through wire_fields), field-less enums, message variants and whole messages. Calls between these
// overloads are resolved by argument-dependent lookup on WireWriter/WireReader, so their order here does not
// matter.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "proto/wire.h"
#include "proto/wire_fields.h"
#include "proto/wire_reader.h"
#include "proto/wire_writer.h"

namespace game {

// A hostile count must not make us reserve more than the payload could fill: every element takes at least
// `min_wire_size` bytes, and no reservation exceeds 1 MiB of element storage.
inline size_t bounded_reservation(uint64_t count, size_t bytes_left, size_t min_wire_size,
                                  size_t element_size) {
    constexpr size_t STORAGE_CAP = 1u << 20;
    uint64_t fits_payload = bytes_left / min_wire_size;
    uint64_t fits_cap = STORAGE_CAP / element_size;
    return static_cast<size_t>(std::min({count, fits_payload, fits_cap}));
}

template <class T>
concept WireRecord = requires(T& value) {
    wire_fields(value);
};

template <class T>
concept WireEnum = std::is_enum_v<T> && requires(T value) {
    wire_variant_count(value);
};

// A hash map or the flat EquipmentMap.
template <class M>
concept WireMap = requires(M& map, typename M::key_type key) {
    typename M::mapped_type;
    map[std::move(key)];
    map.reserve(size_t{});
};

// What one hash map entry takes in memory: the entry, its node link, its cached hash and its bucket.
template <class M>
constexpr size_t MEMORY_PER_ENTRY = sizeof(typename M::value_type) + 3 * sizeof(void*);

// --- writing ---

inline void encode_value(WireWriter& w, uint32_t v) {
    w.write_u32(v);
}
inline void encode_value(WireWriter& w, uint64_t v) {
    w.write_u64(v);
}
inline void encode_value(WireWriter& w, int32_t v) {
    w.write_i32(v);
}
inline void encode_value(WireWriter& w, int64_t v) {
    w.write_i64(v);
}
inline void encode_value(WireWriter& w, bool v) {
    w.write_bool(v);
}
inline void encode_value(WireWriter& w, float v) {
    w.write_f32(v);
}
inline void encode_value(WireWriter& w, double v) {
    w.write_f64(v);
}
inline void encode_value(WireWriter& w, const std::string& v) {
    w.write_text(v);
}

template <WireEnum E>
void encode_value(WireWriter& w, E v) {
    w.write_variant(static_cast<uint32_t>(v));
}

template <class T>
void encode_value(WireWriter& w, const std::optional<T>& v) {
    w.write_option_marker(v.has_value());
    if (v) encode_value(w, *v);
}

template <class T>
void encode_value(WireWriter& w, const std::vector<T>& v) {
    w.write_count(v.size());
    for (const T& element : v) encode_value(w, element);
}

template <WireMap M>
void encode_value(WireWriter& w, const M& m) {
    w.write_count(m.size());
    for (const auto& [key, value] : m) {
        encode_value(w, key);
        encode_value(w, value);
    }
}

template <class A, class B>
void encode_value(WireWriter& w, const std::pair<A, B>& p) {
    encode_value(w, p.first);
    encode_value(w, p.second);
}

template <WireRecord T>
void encode_value(WireWriter& w, const T& record) {
    std::apply([&w](const auto&... field) { (encode_value(w, field), ...); }, wire_fields(record));
}

template <class... Ts>
void encode_value(WireWriter& w, const std::variant<Ts...>& v) {
    w.write_variant(static_cast<uint32_t>(v.index()));
    std::visit([&w](const auto& alternative) { encode_value(w, alternative); }, v);
}

// --- reading: each overload replaces the whole value ---

inline void decode_value(WireReader& r, uint32_t& v) {
    v = r.read_u32();
}
inline void decode_value(WireReader& r, uint64_t& v) {
    v = r.read_u64();
}
inline void decode_value(WireReader& r, int32_t& v) {
    v = r.read_i32();
}
inline void decode_value(WireReader& r, int64_t& v) {
    v = r.read_i64();
}
inline void decode_value(WireReader& r, bool& v) {
    v = r.read_bool();
}
inline void decode_value(WireReader& r, float& v) {
    v = r.read_f32();
}
inline void decode_value(WireReader& r, double& v) {
    v = r.read_f64();
}
inline void decode_value(WireReader& r, std::string& v) {
    r.read_text(v);
}

template <WireEnum E>
void decode_value(WireReader& r, E& v) {
    v = static_cast<E>(r.read_variant(wire_variant_count(E{})));
}

template <class T>
void decode_value(WireReader& r, std::optional<T>& v) {
    if (r.read_option_marker()) {
        decode_value(r, v.emplace());
    } else {
        v.reset();
    }
}

template <class T>
void decode_value(WireReader& r, std::vector<T>& v) {
    uint64_t count = r.read_count();
    v.clear();
    v.reserve(bounded_reservation(count, r.remaining(), 1, sizeof(T)));
    // Each element consumes at least one byte, so a count larger than the data ends in UnexpectedEnd.
    for (uint64_t i = 0; i < count; ++i) {
        r.charge(sizeof(T));
        decode_value(r, v.emplace_back());
    }
}

// Entries are read in place, then the map settles repeated keys at once.
inline void decode_value(WireReader& r, EquipmentMap& m) {
    uint64_t count = r.read_count();
    std::vector<EquipmentMap::value_type> entries;
    entries.reserve(bounded_reservation(count, r.remaining(), 2, sizeof(EquipmentMap::value_type)));
    for (uint64_t i = 0; i < count; ++i) {
        r.charge(sizeof(EquipmentMap::value_type));
        auto& [key, value] = entries.emplace_back();
        decode_value(r, key);
        decode_value(r, value);
    }
    m = EquipmentMap::from_wire(std::move(entries));
}

template <WireMap M>
void decode_value(WireReader& r, M& m) {
    uint64_t count = r.read_count();
    m.clear();
    m.reserve(bounded_reservation(count, r.remaining(), 2, sizeof(typename M::value_type)));
    for (uint64_t i = 0; i < count; ++i) {
        r.charge(MEMORY_PER_ENTRY<M>);
        typename M::key_type key;
        decode_value(r, key);
        // A repeated key is read into the existing entry: the last one on the wire wins.
        decode_value(r, m[std::move(key)]);
    }
}

template <class A, class B>
void decode_value(WireReader& r, std::pair<A, B>& p) {
    decode_value(r, p.first);
    decode_value(r, p.second);
}

template <WireRecord T>
void decode_value(WireReader& r, T& record) {
    std::apply([&r](auto&... field) { (decode_value(r, field), ...); }, wire_fields(record));
}

template <size_t I, class Variant>
void decode_alternative(WireReader& r, Variant& v) {
    decode_value(r, v.template emplace<I>());
}

template <class... Ts>
void decode_value(WireReader& r, std::variant<Ts...>& v) {
    using Variant = std::variant<Ts...>;
    static constexpr auto DECODERS = []<size_t... I>(std::index_sequence<I...>) {
        return std::array{&decode_alternative<I, Variant>...};
    }
    (std::index_sequence_for<Ts...>{});
    uint32_t position = r.read_variant(static_cast<uint32_t>(sizeof...(Ts)));
    DECODERS[position](r, v);
}

// --- whole messages ---

template <class Message>
std::vector<uint8_t> encode_message(const Message& message) {
    WireWriter writer;
    encode_value(writer, message.value);
    return writer.take();
}

// Stops at the first error; nothing of a message that failed is handed on. A failed allocation is one
// more such error: the payload asked for more than the machine could give.
template <class Message>
DecodeResult<Message> decode_message(std::span<const uint8_t> payload, size_t memory_budget) {
    WireReader reader(payload, memory_budget);
    try {
        reader.charge(sizeof(Message));
        Decoded<Message> decoded;
        decode_value(reader, decoded.message.value);
        decoded.used = reader.position();
        decoded.memory = reader.charged();
        return decoded;
    } catch (WireError& error) {
        return std::move(error);
    } catch (const std::bad_alloc&) {
        return out_of_memory();
    }
}

}  // namespace game
