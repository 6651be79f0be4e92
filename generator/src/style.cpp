/*
 * Builds the options of a preset by starting from a default Style and changing only what differs.
 */
#include "brelvane/style.h"

namespace brelvane {

Style PresetStyle(StylePreset preset) {
    Style style;
    style.BasedOnStyle = preset;
    switch (preset) {
        case StylePreset::Builder:
            // The defaults of Style are this preset, so changing one of them also changes every
            // other preset that does not set that option itself.
            break;
        case StylePreset::Standard:
            // Everything but these three options stays as in Builder, including the name prefixes.
            style.CallingConvention.clear();
            style.Events = EventsStyle::None;
            style.Properties = PropertiesStyle::None;
            break;
        case StylePreset::Qt:
            style.FieldPrefix = u"m_";
            style.GetterPrefix.clear();
            style.SetterPrefix = u"set";
            style.ParameterPrefix.clear();
            style.NameCase = NameCaseStyle::LowerFirst;
            style.AccessorAccess = AccessLevel::Public;
            style.ConstGetters = true;
            style.ParameterPassing = PassingStyle::ConstReference;
            style.EqualityGuard = true;
            style.CallingConvention.clear();
            style.IndentWidth = 4;
            style.Events = EventsStyle::Signal;
            style.Properties = PropertiesStyle::QProperty;
            break;
    }
    return style;
}

}  // namespace brelvane
