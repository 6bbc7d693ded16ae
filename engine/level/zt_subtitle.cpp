#include "engine/level/zt_subtitle.hpp"

#include "engine/files/zt_localizer.hpp"
#include "engine/font/zt_font.hpp"
#include "engine/font/zt_fontprint.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_automat.hpp"
#include "engine/level/zt_base.hpp"

namespace {
// A voice at full volume and its recorded rate, heard within kVoiceDistance of a speaker without
// an automaton (one with an automaton is heard as far as its own sounds).
constexpr int32_t kVoiceVolume = 255;
constexpr int32_t kVoicePitch = 256;
constexpr float kVoiceDistance = 2000.0f;
} // namespace

int zt_subtitle_startvoice(void* speaker, const char* sound)
{
    auto* actor = static_cast<zt_tactor*>(speaker);
    if (main_tbase == nullptr || actor == nullptr || sound[0] == 0)
        return 0;
    zt_tautomat* automat = zt_actor_getptrautomat(actor);
    const float distance = automat != nullptr ? zt_automat_getsounddistance(automat) : kVoiceDistance;
    zt_actor_playsound(main_tbase, actor, sound, kVoiceVolume, kVoicePitch, distance, ZT_ACTOR_SOUNDKEEP);
    return 1;
}

void zt_subtitle_stopvoices()
{
    for (int32_t i = 0; i < zt_base_getnbactor(main_tbase); i++) {
        zt_tactor* actor = zt_base_getindexedactor(main_tbase, i);
        if (zt_actor_getptrautomat(actor) != nullptr)
            zt_actor_stopsound(actor);
    }
}

void zt_subtitle_print(const unsigned short* text)
{
    const zt_tlocalizer& l = ptr_tlocalizer;
    zt_font_unicodeprintwrap(static_cast<zt_tfont*>(l.subtitlefont), text, l.alpha, l.red, l.green, l.blue, l.maxsize,
                             l.align, l.posx, l.posy);
}
