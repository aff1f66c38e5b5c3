/*
 * Builds the instrument reading and its range text from one set of frames. The resolved state
 * feeds both results, and the pipeline supplies the display processor that formats the range's
 * numbers.
 */
#include "rendering/panels/stat/singlevalueinstrument.h"

#include "rendering/readings/instrumentmapping.h"
#include "rendering/readings/instrumenttexts.h"
#include "rendering/readings/readingpipeline.h"
#include "rendering/readings/resolvereading.h"

namespace korvo {

SingleValueInstrument singleValueInstrument(const ds::FernloColors &colors, const QList<DataFrame> &frames,
                                            bool isStale, const Panel &panel, const KorvoGrafanaTheme &theme)
{
    const ReadingState state = resolveReading(colors, frames, isStale, panel, theme);
    const ReadingPipeline pipeline = ReadingPipeline::of(frames, panel, theme);
    const DisplayProcessor format = pipeline.displayProcessor;
    // Adapts the processor, which is called with a JSON value, to a function of a plain double; it
    // holds its own copy of the processor.
    const DisplayFunction numbers = [format](double value) { return format(QJsonValue(value)); };
    return SingleValueInstrument{mapInstrumentReading(state, isPrimaryPanel(panel), pipeline),
                                 instrumentRangeText(state, numbers)};
}

} // namespace korvo
