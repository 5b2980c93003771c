#pragma once

// The charts' position-cost line: the standard account's portfolio on a loopback web server
// for the observer behind it, and the line found in a chart's picture.

#include "CHttpDataComponent.h"
#include "CHttpTradeCenter.h"
#include "HttpTestServer.h"
#include "TradeCallTable.h"

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QWidget>

#include <cstdlib>
#include <memory>

namespace StockDetailTest {

// Binds the trade center's calls to the server's "/trade/<api key>" (once per process) and
// answers "/trade/portfolio" with the positions.
inline void ServePortfolio(KestTest::HttpTestServer& web, const QJsonArray& products)
{
    static bool bound = false;
    if (!bound) {
        bound = true;
        CHttpTradeCenter::GetInstance()->m_component = std::make_shared<CHttpDataComponent>();
        const std::string base = web.baseUrl().toStdString() + "/trade/";
        TradeCalls::RegisterAll(*CHttpTradeCenter::GetInstance()->m_component,
                                [base](ApiUrlCfg::ApiUrlSection, const std::string& key) { return base + key; });
    }
    const QJsonObject reply{{"status", 0}, {"info", "ok"}, {"data", QJsonObject{{"products", products}}}};
    web.route("POST", "/trade/portfolio", KestTest::HttpReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
}

// Rows painted in the charts' cost colour across most of the chart.
inline int CostRows(QWidget* chart)
{
    const QImage image = chart->grab().toImage();
    const QColor pink(232, 113, 219);
    auto near = [&](QRgb pixel) {
        return std::abs(qRed(pixel) - pink.red()) < 40 && std::abs(qGreen(pixel) - pink.green()) < 40
            && std::abs(qBlue(pixel) - pink.blue()) < 40;
    };
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        int pinkPixels = 0;
        for (int x = 0; x < image.width(); ++x)
            pinkPixels += near(image.pixel(x, y));
        rows += pinkPixels > image.width() / 2;
    }
    return rows;
}

} // namespace StockDetailTest
