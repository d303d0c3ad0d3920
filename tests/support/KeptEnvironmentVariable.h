#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace korva::test {

//! Puts an environment variable back as it found it (set, with its value, or unset) when it goes,
//! so that a test that sets or unsets it leaves the tests after it the environment they had.
class KeptEnvironmentVariable {
public:
    explicit KeptEnvironmentVariable(const char* name)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_value(qgetenv(name)) {}
    ~KeptEnvironmentVariable() {
        if (m_wasSet)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }
    KeptEnvironmentVariable(const KeptEnvironmentVariable&) = delete;
    KeptEnvironmentVariable& operator=(const KeptEnvironmentVariable&) = delete;

private:
    const char* const m_name;
    const bool m_wasSet;
    const QByteArray m_value;
};

} // namespace korva::test
