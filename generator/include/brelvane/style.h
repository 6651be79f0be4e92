// The conventions of the generated class: a set of named options, each with
// the value of a preset.
#pragma once

#include <string>

namespace brelvane {

// The presets a style starts from.
enum class StylePreset {
    // The "C++Builder" style: __fastcall accessors, three change events per
    // member and a __published block.
    Builder,
    // The "Standard" style: plain accessors, nothing else.
    Standard,
    // A QObject subclass with a Q_PROPERTY and a NOTIFY signal per member.
    Qt,
};

// How a name is written where it stands first, or after a prefix that ends
// in something else than a letter (as "m_"): as typed, or with its first
// letter in lower case, and then with a capital after a prefix that ends in
// a letter ("count", "m_count", "setCount").
enum class NameCaseStyle { AsTyped, LowerFirst };

// The section of the constructor, the destructor and the accessors.
enum class AccessLevel { Protected, Public };

// How a value goes in and out of the accessors: by value, or by const
// reference for every type but the fundamental types and pointers.
enum class PassingStyle { Value, ConstReference };

// What a change of a member fires.
enum class EventsStyle {
    None,
    // Three TNotifyEvent fields, fired before, on and after the assignment.
    BeforeOnAfter,
    // One Qt signal, NAMEChanged, emitted after the assignment.
    Signal,
};

// How the members are exposed as properties.
enum class PropertiesStyle {
    None,
    // A __published block of __property lines.
    Published,
    // One Q_PROPERTY per member.
    QProperty,
    // A Q_PROPERTY with a BINDABLE accessor, over a Q_OBJECT_BINDABLE_PROPERTY
    // field that compares and emits by itself.
    QPropertyBindable,
};

// A style: every option has a value, and a default-constructed style is the
// "C++Builder" one. The option names are those of a .brelvane file.
struct Style {
    // The preset the other options started from; it changes nothing by itself.
    StylePreset BasedOnStyle = StylePreset::Builder;

    std::u16string FieldPrefix = u"F";
    std::u16string GetterPrefix = u"Get";
    std::u16string SetterPrefix = u"Set";
    std::u16string ParameterPrefix = u"P";
    NameCaseStyle NameCase = NameCaseStyle::AsTyped;

    AccessLevel AccessorAccess = AccessLevel::Protected;
    bool ConstGetters = false;
    PassingStyle ParameterPassing = PassingStyle::Value;
    PassingStyle GetterReturn = PassingStyle::Value;
    // The setter returns before anything fires when the value is unchanged.
    bool EqualityGuard = false;
    // Written before the getter's declaration, such as "[[nodiscard]]".
    std::u16string GetterAttributes;
    // The getters are declared and defined noexcept.
    bool Noexcept = false;
    // Written between the return type and the name of every accessor.
    std::u16string CallingConvention = u"__fastcall";
    // Spaces before each line of a definition's body.
    int IndentWidth = 0;

    EventsStyle Events = EventsStyle::BeforeOnAfter;
    PropertiesStyle Properties = PropertiesStyle::Published;

    bool operator==(const Style &) const = default;
};

// The options of a preset.
Style PresetStyle(StylePreset preset);

}  // namespace brelvane
