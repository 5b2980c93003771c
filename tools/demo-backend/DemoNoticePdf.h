#pragma once

#include <QByteArray>

namespace KestDemo {

// The notice document the demo's news page links to as a PDF: one page with one line.
class DemoNoticePdf
{
public:
    static constexpr const char* kPath = "/pages/notice.pdf";

    static QByteArray Document();
};

} // namespace KestDemo
