#include "platform/render_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace bp {

namespace {

float ParseAttr(const std::string& tag, const char* name) {
    const std::string key = std::string(" ") + name + "=\"";
    const size_t p = tag.find(key);
    if (p == std::string::npos) return 0;
    return std::strtof(tag.c_str() + p + key.size(), nullptr);
}

uint32_t PackColor(const Color& c) {
    auto b = [](float v) { return static_cast<uint32_t>(Clamp(v, 0, 1) * 255.0f + 0.5f); };
    return (b(c.r) << 24) | (b(c.g) << 16) | (b(c.b) << 8) | b(c.a);
}

}  // namespace

size_t TextKeyHash::operator()(const TextKey& k) const {
    size_t h = std::hash<std::string>()(k.text);
    h ^= std::hash<uint64_t>()((uint64_t(k.px) << 40) ^ (uint64_t(k.bold) << 39) ^
                               (uint64_t(k.outline) << 32) ^ k.rgba ^ (uint64_t(k.align) << 37)) +
         0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h ^ k.outlineRgba;
}

RenderCache::~RenderCache() { Clear(); }

CachedTexture RenderCache::MakeTexture(SDL_Surface* s) {
    CachedTexture ct;
    ct.tex = SDL_CreateTextureFromSurface(r, s);
    ct.w = s->w;
    ct.h = s->h;
    ct.lastFrame = frame;
    if (ct.tex) {
        textureBytes_ += size_t(ct.w) * size_t(ct.h) * 4;
        ++generation_;
    }
    return ct;
}

void RenderCache::Free(CachedTexture& t) {
    if (!t.tex) return;
    SDL_DestroyTexture(t.tex);
    t.tex = nullptr;
    textureBytes_ -= size_t(t.w) * size_t(t.h) * 4;
    ++generation_;
}

void RenderCache::Clear() {
    for (auto& [k, t] : textures) Free(t);
    for (auto& [k, t] : texts) Free(t);
    for (auto& [k, f] : fonts)
        if (f) TTF_CloseFont(f);
    textures.clear();
    texts.clear();
    fonts.clear();
    textSlots.clear();
    svgInfo.clear();
}

const SvgInfo& RenderCache::Info(const Engine& e, const std::string& rel) {
    auto it = svgInfo.find(rel);
    if (it != svgInfo.end()) return it->second;
    const std::string path = e.AssetPath(rel);
    SvgInfo info;
    std::ifstream f(path, std::ios::binary);
    if (f) {
        std::stringstream ss;
        ss << f.rdbuf();
        info.data = ss.str();
        const bool isSvg = path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
        info.svg = isSvg;
        if (isSvg) {
            const size_t p = info.data.find("<svg");
            const size_t e = info.data.find('>', p);
            if (p != std::string::npos && e != std::string::npos) {
                const std::string tag = info.data.substr(p, e - p);
                info.w = ParseAttr(tag, "width");
                info.h = ParseAttr(tag, "height");
                const size_t vb = tag.find("viewBox=\"");
                if ((info.w <= 0 || info.h <= 0) && vb != std::string::npos) {
                    float x, y, w, h;
                    if (std::sscanf(tag.c_str() + vb + 9, "%f %f %f %f", &x, &y, &w, &h) == 4) {
                        info.w = w;
                        info.h = h;
                    }
                }
                info.ok = info.w > 0 && info.h > 0;
            }
        } else {
            info.ok = true;
        }
    }
    if (!info.ok) log.Warn("render", "cannot read picture " + path + "; it is drawn as nothing");
    return svgInfo.emplace(rel, std::move(info)).first->second;
}

CachedTexture* RenderCache::Texture(const Engine& e, const std::string& path, float dw, float dh) {
    const SvgInfo& info = Info(e, path);
    if (!info.ok) return nullptr;
    int rw = 0, rh = 0;
    if (info.svg) {
        const float k = std::max(dw / info.w, dh / info.h);
        // Size steps of about 19% keep the cache small while staying sharp.
        const float step = std::exp2(std::ceil(std::log2(std::max(k, 1e-3f)) * 4.0f) / 4.0f);
        rw = std::clamp(static_cast<int>(std::ceil(info.w * step)), 1, 4096);
        rh = std::clamp(static_cast<int>(std::ceil(info.h * step)), 1, 4096);
    }
    keyScratch.assign(path);
    keyScratch.push_back('#');
    keyScratch.append(std::to_string(rw));
    auto it = textures.find(keyScratch);
    if (it != textures.end()) {
        it->second.lastFrame = frame;
        return it->second.tex ? &it->second : nullptr;
    }
    SDL_RWops* rw_ops = SDL_RWFromConstMem(info.data.data(), static_cast<int>(info.data.size()));
    SDL_Surface* s = info.svg ? IMG_LoadSizedSVG_RW(rw_ops, rw, rh) : IMG_Load_RW(rw_ops, 0);
    if (info.svg || rw_ops) SDL_RWclose(rw_ops);
    CachedTexture ct;
    if (s) {
        ct = MakeTexture(s);
        SDL_FreeSurface(s);
        if (ct.tex) SDL_SetTextureBlendMode(ct.tex, SDL_BLENDMODE_BLEND);
        ++stats().rasterizations;
    } else {
        log.Warn("render", "cannot rasterise " + path + ": " + IMG_GetError());
    }
    ct.lastFrame = frame;
    auto& slot = textures[keyScratch];
    slot = ct;
    return slot.tex ? &slot : nullptr;
}

TTF_Font* RenderCache::Font(int px, bool bold, int outline) {
    const int key = (px << 8) | (outline << 1) | (bold ? 1 : 0);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(bold ? BP_FONT_BOLD_FILE : BP_FONT_FILE, px);
    if (!f) {
        log.Warn("render", std::string("cannot open font: ") + TTF_GetError() +
                               "; install fonts-dejavu-core");
    } else if (outline > 0) {
        TTF_SetFontOutline(f, outline);
    }
    fonts[key] = f;
    return f;
}

SDL_Surface* RenderCache::RenderLines(TTF_Font* f, const std::string& text, SDL_Color c, int align) {
    TTF_SetFontWrappedAlign(f, align == 0 ? TTF_WRAPPED_ALIGN_LEFT
                               : align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                            : TTF_WRAPPED_ALIGN_RIGHT);
    return TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), c, 0);
}

CachedTexture* RenderCache::TextTexture(const TextKey& key) {
    auto it = texts.find(key);
    if (it != texts.end()) {
        it->second.lastFrame = frame;
        return it->second.tex ? &it->second : nullptr;
    }
    std::string s = key.text;
    for (size_t p; (p = s.find("\r\n")) != std::string::npos;) s.replace(p, 2, "\n");
    std::erase(s, '\r');
    CachedTexture ct;
    TTF_Font* f = Font(key.px, key.bold, 0);
    if (f && !s.empty()) {
        auto col = [](uint32_t v) {
            return SDL_Color{Uint8(v >> 24), Uint8(v >> 16), Uint8(v >> 8), Uint8(v)};
        };
        SDL_Surface* fg = RenderLines(f, s, col(key.rgba), key.align);
        if (fg && key.outline > 0) {
            TTF_Font* of = Font(key.px, key.bold, key.outline);
            SDL_Surface* bg = of ? RenderLines(of, s, col(key.outlineRgba), key.align) : nullptr;
            if (bg) {
                SDL_Rect dst{key.outline, key.outline, fg->w, fg->h};
                SDL_SetSurfaceBlendMode(fg, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(fg, nullptr, bg, &dst);
                SDL_FreeSurface(fg);
                fg = bg;
            }
        }
        if (fg) {
            ct = MakeTexture(fg);
            SDL_FreeSurface(fg);
            ++stats().textRenders;
        }
    }
    ct.lastFrame = frame;
    auto& slot = texts[key];
    slot = ct;
    return slot.tex ? &slot : nullptr;
}

void RenderCache::EvictText() {
    // Strings not drawn for a few seconds go; the rest stay until they change.
    for (auto it = textSlots.begin(); it != textSlots.end();) {
        if (!it->second.texture || frame - it->second.texture->lastFrame > 300)
            it = textSlots.erase(it);
        else
            ++it;
    }
    for (auto it = texts.begin(); it != texts.end();) {
        if (frame - it->second.lastFrame > 300) {
            Free(it->second);
            it = texts.erase(it);
        } else {
            ++it;
        }
    }
}

CachedTexture* RenderCache::Label(const Text& txt, int px, int outline) {
    const uint32_t rgba = PackColor(txt.color), orgba = PackColor(txt.outlineColor);
    const int align = static_cast<int>(txt.align);
    TextSlot& slot = textSlots[&txt];
    const TextKey& k = slot.key;
    CachedTexture* t = slot.texture;
    if (!t || k.px != px || k.bold != txt.bold || k.rgba != rgba || k.outline != outline ||
        k.outlineRgba != orgba || k.align != align || k.text != txt.text()) {
        slot.key = TextKey{txt.text(), px, txt.bold, rgba, outline, orgba, align};
        t = slot.texture = TextTexture(slot.key);
    } else {
        t->lastFrame = frame;
    }
    return t;
}

}  // namespace bp
