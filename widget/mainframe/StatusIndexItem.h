#pragma once

#include <QString>

// One index of the status bar's ticker as last shown: texts from the latest quote and the
// colour role (a ColorType: 0 unchanged, 1 up, 2 down).
struct StatusIndexItem
{
    QString name;
    QString value;
    QString change;
    QString changePercent;
    int colorRole = 0;
};
