#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

// Records written as one line of "key=value" pairs, so that a table compares whole
// records: texts only when not empty, numbers and flags always.
namespace ReplyText {

using Lines = std::vector<std::string>;

class Line
{
public:
    explicit Line(const std::string& head = {}) : m_text(head) {}

    Line& operator()(const char* key, const std::string& value)
    {
        if (!value.empty())
            Add(key, value);
        return *this;
    }
    Line& operator()(const char* key, const char* value) { return (*this)(key, std::string(value)); }
    Line& operator()(const char* key, bool value) { return Add(key, value ? "1" : "0"); }
    // Shortest text that reads back as the same double.
    Line& operator()(const char* key, double value)
    {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return Add(key, std::string(buffer, result.ptr));
    }

    // Appends the pairs of another line.
    Line& operator()(const Line& more)
    {
        if (!more.m_text.empty())
            m_text += (m_text.empty() ? "" : " ") + more.m_text;
        return *this;
    }

    operator std::string() const { return m_text; }

private:
    Line& Add(const char* key, const std::string& value)
    {
        if (!m_text.empty())
            m_text += ' ';
        m_text += key;
        m_text += '=';
        m_text += value;
        return *this;
    }

    std::string m_text;
};

// A reply body kept in the test data folder.
inline QByteArray Fixture(const char* name)
{
    QFile file(QStringLiteral(KEST_QUOTECENTER_TEST_DATA "/refdata/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

} // namespace ReplyText
