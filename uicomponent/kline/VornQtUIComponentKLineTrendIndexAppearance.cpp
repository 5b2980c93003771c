/*
 * Builds the default look of the indicator lines from one shared six-colour palette. The
 * constructor hands an indicator's lines successive palette colours from 0, so lines in the same
 * position match across indicators, while volume and MACD bars take the rise and fall colours
 * instead.
 */
#include "VornQtUIComponentKLineTrendIndexAppearance.h"

#include "VornQtKLineTrendDefaults.h"

using namespace VornQtKLineTrendDefaults;

namespace {

std::vector<VornQtUIComponentKLineTrendIndexLineAppearance> PaletteLines(int count)
{
    std::vector<VornQtUIComponentKLineTrendIndexLineAppearance> lines;
    for (int k = 0; k < count; ++k)
        lines.emplace_back(VornQtUIComponentKLineTrendIndexAppearance::PaletteColor(k));
    return lines;
}

} // namespace

VornQtUIComponentKLineTrendIndexLineAppearance::VornQtUIComponentKLineTrendIndexLineAppearance(
    const VornQtGDIColor& color)
{
    line.lineWidth = 1;
    line.lineColor = color;
    valueText = Text(color, 10);
    dot.pathAppearance.lineColor = color;
    dot.pathAppearance.fillColor = VornQtGDIColor(color.GetRed(), color.GetGreen(), color.GetBlue(), 64);
}

// The vector sizes decide how many periods have a look at first: six for MA, three each for VOL,
// RSI and BIAS, one for WR. Members are initialised in the header's declaration order, whatever
// the order of this list.
VornQtUIComponentKLineTrendIndexAppearance::VornQtUIComponentKLineTrendIndexAppearance(QObject* parent)
    : VornQtUIComponentAppearance(parent),
      maLines(PaletteLines(6)),
      bollMid(PaletteColor(0)),
      bollUpper(PaletteColor(1)),
      bollLower(PaletteColor(2)),
      volumeLines(PaletteLines(3)),
      macdDif(PaletteColor(0)),
      macdDea(PaletteColor(1)),
      macdValueText(Text(PaletteColor(2), 10)),
      kdjK(PaletteColor(0)),
      kdjD(PaletteColor(1)),
      kdjJ(PaletteColor(2)),
      rsiLines(PaletteLines(3)),
      wrLines(PaletteLines(1)),
      dmaDif(PaletteColor(0)),
      dmaDifMa(PaletteColor(1)),
      dmiPdi(PaletteColor(0)),
      dmiMdi(PaletteColor(1)),
      dmiAdx(PaletteColor(2)),
      dmiAdxr(PaletteColor(3)),
      psy(PaletteColor(0)),
      cr(PaletteColor(0)),
      crMa1(PaletteColor(1)),
      crMa2(PaletteColor(2)),
      crMa3(PaletteColor(3)),
      ar(PaletteColor(0)),
      br(PaletteColor(1)),
      cci(PaletteColor(0)),
      biasLines(PaletteLines(3)),
      trix(PaletteColor(0)),
      trma(PaletteColor(1))
{
    volumeRiseBar = Box(Rise, Rise);
    volumeFallBar = Box(Fall, Fall);
    macdRiseBar = Line(Rise);
    macdFallBar = Line(Fall);
}

VornQtUIComponentKLineTrendIndexAppearance::~VornQtUIComponentKLineTrendIndexAppearance() = default;

VornQtGDIColor VornQtUIComponentKLineTrendIndexAppearance::PaletteColor(int k)
{
    // The second modulo brings a negative k into range: -1 gives -1, then 5, and stays 5, while 7
    // simply wraps to 1.
    return Palette[((k % 6) + 6) % 6];
}
