#pragma once

#include <functional>
#include <utility>

namespace korva::ui {

//! When a window builds its contents: at once (a window made to be shown), or the first time one of
//! them is used or the window is shown (a module-wide window made hidden at load, which many a
//! session never shows).
enum class Contents { Now, OnFirstUse };

//! A window's contents, built once by the function the window gives: at once or on first use.
//!
//! @code
//! m_contents.setBuilder([this] { buildContents(); });
//! if (when == ui::Contents::Now)
//!     m_contents.ensure();
//! @endcode
class DeferredContents {
public:
    DeferredContents() = default;
    DeferredContents(const DeferredContents&) = delete;
    DeferredContents& operator=(const DeferredContents&) = delete;

    //! The function that builds the contents, given once by the window's constructor.
    void setBuilder(std::function<void()> build) { m_build = std::move(build); }
    //! Builds the contents unless they are built or being built.
    void ensure() {
        if (!m_build)
            return;
        const std::function<void()> build = std::exchange(m_build, nullptr);
        build();
    }
    bool isBuilt() const { return !m_build; }

private:
    std::function<void()> m_build;
};

//! One component of a window's deferred contents, used as the pointer to it: reading it builds the
//! contents first, so that every use finds the component as in a window built at once.
template <class T> class DeferredPart {
public:
    explicit DeferredPart(DeferredContents& contents)
        : m_contents(&contents) {}
    DeferredPart(const DeferredPart&) = delete;
    DeferredPart& operator=(const DeferredPart&) = delete;

    T* get() const {
        m_contents->ensure();
        return m_part;
    }
    T* operator->() const { return get(); }
    operator T*() const { return get(); }

    //! Called by the window's builder with the component it made.
    T* set(T* part) {
        m_part = part;
        return part;
    }

private:
    DeferredContents* m_contents;
    T* m_part = nullptr;
};

} // namespace korva::ui
