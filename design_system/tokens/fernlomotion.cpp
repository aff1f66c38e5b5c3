/*
 * Supplies the single shared motion set and a lerp that picks one operand by reference instead of
 * blending.
 */
#include "design_system/tokens/fernlomotion.h"

namespace korvo::ds {

const FernloMotion &FernloMotion::standard()
{
    static const FernloMotion set;
    return set;
}

const FernloMotion &FernloMotion::lerp(const FernloMotion &other, double t) const
{
    return t < 0.5 ? *this : other;
}

} // namespace korvo::ds

#include "moc_fernlomotion.cpp"
