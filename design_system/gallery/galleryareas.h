#pragma once
// Each area's gallery entries (files listed in DS_GALLERY_SOURCES);
// korvo-gallery registers them all before it looks an element up.

namespace korvo::ds {

void registerArtGallery();
void registerPainterGallery();
void registerButtonGallery();
void registerHeroGallery();
void registerNavigationGallery();
void registerRowGallery();
void registerStatusGallery();
void registerInstrumentGallery();
void registerInstrumentPanelGallery();
void registerPanelGallery();
void registerTokensGallery();
void registerAlarmRowGallery();
void registerAlertCardGallery();
void registerEquipmentCardGallery();

inline void registerGalleryAreas()
{
    registerTokensGallery();
    registerArtGallery();
    registerPainterGallery();
    registerButtonGallery();
    registerHeroGallery();
    registerNavigationGallery();
    registerRowGallery();
    registerStatusGallery();
    registerInstrumentGallery();
    registerInstrumentPanelGallery();
    registerPanelGallery();
    registerAlarmRowGallery();
    registerAlertCardGallery();
    registerEquipmentCardGallery();
}

} // namespace korvo::ds
