#pragma once
// Typed message queues. Every reader keeps its own cursor, so each reader sees each message once. A message
// lives for the frame it was written in and the next one (the app advances the queues at the end of every
// frame), so a reader that runs before the writer in a frame still sees it in the following frame.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class Messages {
  public:
    void write(T message) { current_.items.push_back(std::move(message)); }

    // Ends a frame: the older buffer is dropped, the newer becomes the older.
    void update() {
        std::swap(previous_, current_);
        current_.items.clear();
        current_.start_id = previous_.start_id + previous_.items.size();
    }

    // Id one past the newest message.
    std::uint64_t end_id() const { return current_.start_id + current_.items.size(); }

    // Unread messages for a cursor, oldest first.
    std::span<const T> unread_older(std::uint64_t cursor) const { return unread(previous_, cursor); }
    std::span<const T> unread_newer(std::uint64_t cursor) const { return unread(current_, cursor); }

  private:
    struct Buffer {
        std::vector<T> items;
        std::uint64_t start_id = 0;
    };
    static std::span<const T> unread(const Buffer& b, std::uint64_t cursor) {
        const std::uint64_t skip = cursor > b.start_id ? cursor - b.start_id : 0;
        if (skip >= b.items.size()) return {};
        return std::span<const T>(b.items).subspan(static_cast<std::size_t>(skip));
    }
    Buffer previous_;
    Buffer current_;
};

// The messages a reader had not yet seen, oldest first.
template <class T>
class MessageRange {
  public:
    MessageRange(std::span<const T> older, std::span<const T> newer) : older_(older), newer_(newer) {}

    class iterator {
      public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        iterator(const MessageRange* r, std::size_t i) : r_(r), i_(i) {}
        const T& operator*() const {
            return i_ < r_->older_.size() ? r_->older_[i_] : r_->newer_[i_ - r_->older_.size()];
        }
        const T* operator->() const { return &**this; }
        iterator& operator++() {
            ++i_;
            return *this;
        }
        void operator++(int) { ++i_; }
        bool operator==(const iterator& o) const { return i_ == o.i_; }

      private:
        const MessageRange* r_ = nullptr;
        std::size_t i_ = 0;
    };

    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, size()); }
    std::size_t size() const { return older_.size() + newer_.size(); }
    bool empty() const { return size() == 0; }

  private:
    std::span<const T> older_;
    std::span<const T> newer_;
};

template <class T>
class MessageWriter {
  public:
    explicit MessageWriter(Messages<T>& queue) : queue_(&queue) {}
    void write(T message) { queue_->write(std::move(message)); }

  private:
    Messages<T>* queue_;
};

template <class T>
class MessageReader {
  public:
    MessageReader(const Messages<T>& queue, std::uint64_t& cursor) : queue_(&queue), cursor_(&cursor) {}

    // The unread messages; they count as read from now on.
    MessageRange<T> read() {
        MessageRange<T> r(queue_->unread_older(*cursor_), queue_->unread_newer(*cursor_));
        *cursor_ = queue_->end_id();
        return r;
    }
    std::size_t len() const {
        return queue_->unread_older(*cursor_).size() + queue_->unread_newer(*cursor_).size();
    }
    bool is_empty() const { return len() == 0; }
    // Marks everything read without looking.
    void clear() { *cursor_ = queue_->end_id(); }

  private:
    const Messages<T>* queue_;
    std::uint64_t* cursor_;
};

}  // namespace engine
