#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

#include <QColor>
#include <QLinearGradient>
#include <QPointer>
#include <QString>

#include <memory>

class CWebPopUp;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace Ui {
// The form of the account-opening status popup: the title, the three step captions above
// which the popup paints its circles, and what to have ready.
struct AccountEstablishStatus
{
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* label_title = nullptr;
    QWidget* widget_status = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* label_begin = nullptr;
    QLabel* label_doing = nullptr;
    QLabel* label_finish = nullptr;
    QWidget* widget_info = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* label_msg = nullptr;

    void setupUi(QWidget* form);
};
} // namespace Ui

// Tells a user where their application for a trading account stands (1 application,
// 2 opening in progress, 3 opened; other values paint no steps) and leads them to the
// account-opening page, which opens in the web popup registered under id 3. The colours
// of the steps come from the style sheet (qproperty-…).
class KESTWIDGET_EXPORT AccountEstablishStatus : public BasePopupWnd
{
    Q_OBJECT
    Q_PROPERTY(QColor label_happened READ labelHappened WRITE setLabelHappened)
    Q_PROPERTY(QColor label_unhappened READ labelUnhappened WRITE setLabelUnhappened)
    Q_PROPERTY(QColor line_happened READ lineHappened WRITE setLineHappened)
    Q_PROPERTY(QColor line_unhappened READ lineUnhappened WRITE setLineUnhappened)
    Q_PROPERTY(QColor ellipse_happened READ ellipseHappened WRITE setEllipseHappened)
    Q_PROPERTY(QColor ellipse_unhappened READ ellipseUnhappened WRITE setEllipseUnhappened)
    Q_PROPERTY(QColor top_ellipse_start READ topEllipseStart WRITE setTopEllipseStart)
    Q_PROPERTY(QColor top_ellipse_end READ topEllipseEnd WRITE setTopEllipseEnd)
    Q_PROPERTY(QColor top_ellipse_unhappen READ topEllipseUnhappen WRITE setTopEllipseUnhappen)

public:
    // The popup registry's ids of this popup and of its web popup.
    static constexpr int kPopupId = 2;
    static constexpr int kWebPopupId = 3;

    explicit AccountEstablishStatus(QWidget* parent = nullptr);
    ~AccountEstablishStatus() override;

    // A new status sets the button caption and repaints; the same one changes nothing.
    void setOpenStatus(int status);
    int openStatus() const { return m_status; }
    // The account-opening page; it carries the login token, so it is never logged.
    void setOpenUrl(const QString& url);
    QString openUrl() const { return m_openUrl; }

    QColor labelHappened() const { return m_labelHappened; }
    QColor labelUnhappened() const { return m_labelUnhappened; }
    QColor lineHappened() const { return m_lineHappened; }
    QColor lineUnhappened() const { return m_lineUnhappened; }
    QColor ellipseHappened() const { return m_ellipseHappened; }
    QColor ellipseUnhappened() const { return m_ellipseUnhappened; }
    QColor topEllipseStart() const { return m_topEllipseStart; }
    QColor topEllipseEnd() const { return m_topEllipseEnd; }
    QColor topEllipseUnhappen() const { return m_topEllipseUnhappen; }
    void setLabelHappened(const QColor& colour);
    void setLabelUnhappened(const QColor& colour);
    void setLineHappened(const QColor& colour);
    void setLineUnhappened(const QColor& colour);
    void setEllipseHappened(const QColor& colour);
    void setEllipseUnhappened(const QColor& colour);
    void setTopEllipseStart(const QColor& colour);
    void setTopEllipseEnd(const QColor& colour);
    void setTopEllipseUnhappen(const QColor& colour);

public slots:
    // Opens the account-opening page in the web popup (482 × 680) and closes; without an
    // address it only closes.
    void SltSureBtnClicked() override;
    void setMinimum();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void SetColour(QColor& member, const QColor& colour);
    // Label colours follow the status; applied here, never while painting (a style-sheet
    // change schedules another paint).
    void ApplyLabelColours();

    std::unique_ptr<Ui::AccountEstablishStatus> m_ui;
    QLinearGradient m_reachedGradient;
    int m_status = 1;
    QString m_openUrl;
    QPointer<CWebPopUp> m_webPopUp;
    QColor m_labelHappened;
    QColor m_labelUnhappened;
    QColor m_lineHappened;
    QColor m_lineUnhappened;
    QColor m_ellipseHappened;
    QColor m_ellipseUnhappened;
    QColor m_topEllipseStart;
    QColor m_topEllipseEnd;
    QColor m_topEllipseUnhappen;
};
