#pragma once

#include "BasePopupWnd.h"
#include "KestConfig.h"
#include "kestwidget_export.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

class QLabel;

// "预警提醒消息": one fired price alert at the bottom-right corner of the desktop, with
// the instrument, what fired and when. "查看预警结果" asks for the alert history
// (signal_confirm) and ends the popup; every popup deletes itself when closed. Popups open
// side by side: each takes the lowest free place of a column rising from the corner, then
// of the next column to its left, so none hides another.
class KESTWIDGET_EXPORT PriceWarningMsgBox : public BasePopupWnd
{
    Q_OBJECT

public:
    // What a fired condition reads as.
    struct Reason
    {
        QString text;  // "股票涨至目标价 " …; empty for an unknown condition
        QString value; // the price or percentage reached
        std::optional<ColorType> color;
    };

    explicit PriceWarningMsgBox(QWidget* parent = nullptr);
    ~PriceWarningMsgBox() override;

    // Fills the labels: name, "(code)", the reason and value of the condition key ("ZD",
    // "DD", "ZF", "DF") and msSinceEpoch on the clock of the exchange's market (New York for
    // US exchanges, UTC+8 for the others). Texts are shown as plain text.
    void SetAlert(const QString& name, const QString& code, const std::string& key, double value,
                  int64_t msSinceEpoch, const QString& exchange);

    static Reason Describe(const std::string& key, double value);
    // value with that many significant digits as printf's "%.Ng" writes it, but never in
    // exponent form: larger numbers keep all their integer digits, smaller ones are
    // written out with leading zeros.
    static QString FormatSignificant(double value, int digits);

    // The place a popup holds among the open ones (0 at the corner); -1 until shown.
    int Place() const { return m_place; }

signals:
    void signal_confirm();

public slots:
    void SltSureBtnClicked() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceAtCorner();
    // The lowest place no other open popup holds.
    int FreePlace() const;

    QLabel* m_name;
    QLabel* m_code;
    QLabel* m_reason;
    QLabel* m_value;
    QLabel* m_time;
    int m_place = -1;
};
