#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

#include <QString>

class QLabel;

// "中签进度": the allotment progress of one new-share application. Four steps, each a
// caption over a date, joined by a line whose done part and dots show the current step.
// The records table makes one, fills it before each showing and reuses it.
class KESTWIDGET_EXPORT IpoStatusWidget : public BasePopupWnd
{
    Q_OBJECT

public:
    static constexpr int kSteps = 4;

    explicit IpoStatusWidget(QWidget* parent = nullptr);

    // Caption and date of step 1 … 4; other steps are ignored.
    void SetStep(int step, const QString& caption, const QString& date);
    // The step reached; colours the captions and dates and repaints. A step outside 1 … 4
    // draws no line and leaves the colours as they were.
    void SetCurrentStep(int step);
    int CurrentStep() const { return m_currentStep; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_form;
    QLabel* m_captions[kSteps];
    QLabel* m_dates[kSteps];
    int m_currentStep = 1;
};
