/*
 * Sends log events and span notifications to the installed outputs. The configuration is a
 * Dispatch behind an atomic shared pointer: install swaps in a new one, and readers hold their own
 * reference, so an older one lives until its last user lets go. An event that passes the filter
 * gains its message as the first field and reaches the outputs together with the calling thread's
 * span stack. Guards push and remove entries on that stack, while a Span owns the record they
 * point to.
 */
#include "engine/log/log.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include <spdlog/details/log_msg.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include "engine/log/filter.h"
#include "engine/log/text_format.h"

namespace engine::log {

namespace {

struct Dispatch {
    Filter filter;
    std::vector<LogOutput> outputs;
    bool spans_heard = false;  // some output listens to span notifications
};

std::atomic<std::shared_ptr<const Dispatch>>& dispatch_slot() {
    // Never destroyed: objects with static lifetime (a renderer kept by a benchmark, say) may still log while
    // the program exits, after a plain static here would be gone.
    static auto* slot = new std::atomic<std::shared_ptr<const Dispatch>>();
    return *slot;
}

std::shared_ptr<spdlog::sinks::sink> console_sink() {
    auto sink = std::make_shared<spdlog::sinks::stdout_color_sink_mt>();
    // The markers %^ and %$ bound the coloured part, here the whole line. %v is the text alone,
    // since format_line has already written time and level.
    sink->set_formatter(std::make_unique<spdlog::pattern_formatter>("%^%v%$"));
    return sink;
}

std::shared_ptr<const Dispatch> make_dispatch(LogSettings settings) {
    auto d = std::make_shared<Dispatch>();
    const char* env = settings.env_var.empty() ? nullptr : std::getenv(settings.env_var.c_str());
    // Directives from the environment replace the configured ones; without a bare level among them, only
    // errors pass outside the targets they name.
    d->filter = (env != nullptr && *env != '\0') ? parse_filter(env, Level::Error)
                                                 : parse_filter(settings.filter, settings.level);
    if (settings.console) {
        LogOutput console;
        console.sink = console_sink();
        d->outputs.push_back(std::move(console));
    }
    for (LogOutput& o : settings.outputs) {
        if (o.sink) o.sink->set_formatter(std::make_unique<spdlog::pattern_formatter>("%v"));
        d->outputs.push_back(std::move(o));
    }
    d->spans_heard = std::any_of(d->outputs.begin(), d->outputs.end(), [](const LogOutput& o) {
        return o.on_new_span || o.on_enter || o.on_exit || o.on_close;
    });
    return d;
}

// Installs the default settings on first use if nothing is installed yet. Threads may race here:
// the exchange succeeds only while the slot is still empty, and otherwise `expected` receives the
// dispatch that got there first, so a concurrent install is not overwritten.
std::shared_ptr<const Dispatch> current() {
    auto d = dispatch_slot().load(std::memory_order_acquire);
    if (d) return d;
    std::shared_ptr<const Dispatch> fresh = make_dispatch(LogSettings{});
    std::shared_ptr<const Dispatch> expected;
    if (dispatch_slot().compare_exchange_strong(expected, fresh)) return fresh;
    return expected;
}

spdlog::level::level_enum spdlog_level(Level level) {
    switch (level) {
        case Level::Trace:
            return spdlog::level::trace;
        case Level::Debug:
            return spdlog::level::debug;
        case Level::Info:
            return spdlog::level::info;
        case Level::Warn:
            return spdlog::level::warn;
        case Level::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

// Tells every output that listens through `hook` about a span.
template <class Hook, class Arg>
void notify_spans(const Dispatch& d, Hook LogOutput::*hook, const Arg& arg) {
    if (!d.spans_heard) return;
    for (const LogOutput& o : d.outputs) {
        if (o.*hook) (o.*hook)(arg);
    }
}

// Raw pointers to records owned by Spans. Moving from a Span hands over its record without
// relocating it, so the entries stay valid.
thread_local std::vector<const SpanRecord*> t_span_stack;
std::atomic<std::uint64_t> g_next_span_id{1};

}  // namespace

void install(LogSettings settings) {
    dispatch_slot().store(make_dispatch(std::move(settings)), std::memory_order_release);
}

bool enabled(Level level, std::string_view target) {
    return current()->filter.enabled(level, target);
}

void event(Level level, std::string_view target, std::string_view message, std::vector<Field> fields) {
    const auto d = current();
    if (!d->filter.enabled(level, target)) return;
    std::vector<Field> all;
    all.reserve(fields.size() + 1);
    all.push_back(Field{"message", FieldValue(std::string(message))});
    for (Field& f : fields) all.push_back(std::move(f));
    // The event only views `target` and `all`, so an output that keeps it past the callback must
    // copy the data.
    const Event e{level, target, all, std::chrono::system_clock::now()};
    const SpanStack spans = current_spans();
    std::string line;
    for (const LogOutput& o : d->outputs) {
        if (o.sink && o.sink->should_log(spdlog_level(level))) {
            // Formatted at most once, and only if some sink accepts the level. An empty line means
            // not formatted yet, as a finished one holds at least its separators.
            if (line.empty()) line = format_line(e, spans);
            o.sink->log(spdlog::details::log_msg(spdlog::source_loc{}, "", spdlog_level(level), line));
        }
        if (o.on_event) o.on_event(e, spans);
    }
}

SpanStack current_spans() {
    return SpanStack(t_span_stack.data(), t_span_stack.size());
}

// --- spans ---

Span::Span(Level level, std::string_view target, std::string_view name, std::vector<Field> fields) {
    const auto d = current();
    if (!d->filter.enabled(level, target)) return;
    // Relaxed order is enough, because the ids need only be unique.
    record_ =
        std::make_unique<SpanRecord>(SpanRecord{g_next_span_id.fetch_add(1, std::memory_order_relaxed), level,
                                                std::string(target), std::string(name), std::move(fields)});
    notify_spans(*d, &LogOutput::on_new_span, *record_);
}

Span& Span::operator=(Span&& o) noexcept {
    if (this != &o) {
        close();
        record_ = std::move(o.record_);
    }
    return *this;
}

Span::~Span() {
    close();
}

// A null record means rejected, moved from or already closed, so on_close is sent at most once per
// record. It goes to the outputs installed at that moment, which may differ from those that heard
// of the creation.
void Span::close() {
    if (!record_) return;
    notify_spans(*current(), &LogOutput::on_close, record_->id);
    record_.reset();
}

SpanGuard Span::enter() const {
    return SpanGuard(record_.get());
}

SpanGuard::SpanGuard(const SpanRecord* record) : record_(record) {
    if (record_ == nullptr) return;
    // Pushed before the notification, so a current_spans call inside on_enter already includes
    // this span.
    t_span_stack.push_back(record_);
    notify_spans(*current(), &LogOutput::on_enter, record_->id);
}

SpanGuard::~SpanGuard() {
    if (record_ == nullptr) return;
    // Guards normally unwind in order; tolerate one that outlived a later guard.
    if (!t_span_stack.empty() && t_span_stack.back() == record_) {
        t_span_stack.pop_back();
    } else if (auto it = std::find(t_span_stack.rbegin(), t_span_stack.rend(), record_);
               it != t_span_stack.rend()) {
        // base() of a reverse iterator lies one past its element, hence the extra step. With the
        // stack A, B, A, C and a guard of A ending, the search from the back finds the second A
        // and leaves A, B, C.
        t_span_stack.erase(std::next(it).base());
    }
    notify_spans(*current(), &LogOutput::on_exit, record_->id);
}

}  // namespace engine::log
