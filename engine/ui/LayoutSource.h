#pragma once

namespace blush {

// Implemented by a component whose object has a size of its own to offer to layouts (text,
// images, layout groups, layout elements). Sizes are in the object's rect units; a negative
// value means "no opinion". Values are worked out when asked for; the layout rebuild asks
// for heights only after every width has been set, so a height may depend on the width.
class LayoutSource {
public:
    virtual ~LayoutSource() = default;

    virtual float MinWidth() const { return 0.0f; }
    virtual float PreferredWidth() const { return 0.0f; }
    virtual float FlexibleWidth() const { return -1.0f; }
    virtual float MinHeight() const { return 0.0f; }
    virtual float PreferredHeight() const { return 0.0f; }
    virtual float FlexibleHeight() const { return -1.0f; }
    // Of several sources on one object, the values of the highest priority that has an opinion win.
    virtual int LayoutPriority() const { return 0; }
};

}  // namespace blush
