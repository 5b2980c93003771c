#pragma once

#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QImage>

// Times repaints of a table that is tall enough for every row to be drawn; one untimed
// render first reads the pictures the painter keeps.
inline void TimeViewportRepaints(benchmark::State& state, QAbstractItemView& view, int width, int rowHeight, int rows)
{
    view.resize(width, rowHeight * rows + 40);
    QImage target(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&target);
    for (auto _ : state) {
        view.viewport()->render(&target);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
