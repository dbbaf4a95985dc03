#include "text_layout.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <string>
#include <unordered_map>

#include "cairo_util.h"
#include "font_family.h"
#include "html_text.h"
#include "skinkit/defs.h"
#include "skinkit/font_warmup.h"
#include "skinkit/paint_manager.h"
#include "skinkit/resources.h"
#include "win32/text.h"

namespace skinkit {
namespace {

const DuiLib::TFontInfo& FontOf(DuiLib::CPaintManagerUI* pm, int id) {
    static const DuiLib::TFontInfo fallback;
    return pm ? *pm->GetFont(id) : fallback;
}

PangoFontDescription* Describe(DuiLib::CPaintManagerUI* pm, const DuiLib::TFontInfo& font) {
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, MapFontFamily(font.sFontName.str()).c_str());
    const int size = pm ? pm->ScaleValue(font.iSize) : font.iSize;
    pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
    pango_font_description_set_weight(desc, font.bBold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, font.bItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return desc;
}

// Shaping language of the current language code, so CJK glyph variants are right.
const char* PangoLanguageOf(const DuiLib::CDuiString& code) {
    if (code.CompareNoCase(L"chs") == 0) return "zh-cn";
    if (code.CompareNoCase(L"cht") == 0) return "zh-tw";
    if (code.CompareNoCase(L"jp") == 0) return "ja";
    if (code.CompareNoCase(L"kr") == 0) return "ko";
    return "en";
}

void Insert(PangoAttrList* list, PangoAttribute* attr, size_t start, size_t end) {
    attr->start_index = static_cast<guint>(start);
    attr->end_index = end == std::string::npos ? PANGO_ATTR_INDEX_TO_TEXT_END : static_cast<guint>(end);
    pango_attr_list_insert(list, attr);
}

void ApplyMarkup(PangoAttrList* list, const HtmlText& html, DuiLib::CPaintManagerUI* pm) {
    for (const HtmlSpan& span : html.spans) {
        switch (span.kind) {
        case HtmlSpan::kBold: Insert(list, pango_attr_weight_new(PANGO_WEIGHT_BOLD), span.start, span.end); break;
        case HtmlSpan::kItalic: Insert(list, pango_attr_style_new(PANGO_STYLE_ITALIC), span.start, span.end); break;
        case HtmlSpan::kUnderline:
            Insert(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), span.start, span.end);
            break;
        case HtmlSpan::kColor: {
            const DWORD c = span.color;
            Insert(list,
                   pango_attr_foreground_new(static_cast<guint16>(((c >> 16) & 0xFF) * 257),
                                             static_cast<guint16>(((c >> 8) & 0xFF) * 257),
                                             static_cast<guint16>((c & 0xFF) * 257)),
                   span.start, span.end);
            Insert(list, pango_attr_foreground_alpha_new(static_cast<guint16>((c >> 24) * 257)), span.start, span.end);
            break;
        }
        case HtmlSpan::kFont: {
            const DuiLib::TFontInfo& font = FontOf(pm, span.font);
            PangoFontDescription* desc = Describe(pm, font);
            Insert(list, pango_attr_font_desc_new(desc), span.start, span.end);
            pango_font_description_free(desc);
            if (font.bUnderline) Insert(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), span.start, span.end);
            break;
        }
        }
    }
}

} // namespace

TextLayout::TextLayout(cairo_t* cr, DuiLib::CPaintManagerUI* pm, const RECT& rc, std::wstring_view text, bool html,
                       int font, UINT style)
    : m_layout((FinishFontWarmUp(), pango_cairo_create_layout(cr))), m_style(style), m_widthSet(false) {
    PangoContext* context = pango_layout_get_context(m_layout);
    // Fixed rendering options: the same pixels on every machine, whatever the desktop settings.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_language(context,
                               pango_language_from_string(PangoLanguageOf(DuiLib::CResourceManager::GetInstance()->GetLanguage())));
    pango_layout_context_changed(m_layout);

    const DuiLib::TFontInfo& info = FontOf(pm, font);
    PangoFontDescription* desc = Describe(pm, info);
    pango_layout_set_font_description(m_layout, desc);
    pango_font_description_free(desc);

    PangoAttrList* attrs = pango_attr_list_new();
    if (info.bUnderline) Insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), 0, std::string::npos);
    if (html) {
        const HtmlText parsed = ParseHtmlText(text);
        pango_layout_set_text(m_layout, parsed.utf8.c_str(), static_cast<int>(parsed.utf8.size()));
        ApplyMarkup(attrs, parsed, pm);
    } else {
        const std::string utf8 = platform::win32::WideToUtf8(text);
        pango_layout_set_text(m_layout, utf8.c_str(), static_cast<int>(utf8.size()));
        if (style & DT_SINGLELINE) pango_layout_set_single_paragraph_mode(m_layout, TRUE);
    }
    pango_layout_set_attributes(m_layout, attrs);
    pango_attr_list_unref(attrs);

    const int width = std::max<LONG>(0, rc.right - rc.left);
    const bool wrap = (style & DT_WORDBREAK) && !(style & DT_SINGLELINE);
    if (wrap || (style & DT_END_ELLIPSIS)) {
        pango_layout_set_width(m_layout, width * PANGO_SCALE);
        m_widthSet = true;
    }
    if (wrap) pango_layout_set_wrap(m_layout, PANGO_WRAP_WORD_CHAR);
    if (style & DT_END_ELLIPSIS) {
        pango_layout_set_ellipsize(m_layout, PANGO_ELLIPSIZE_END);
        if (wrap) pango_layout_set_height(m_layout, std::max<LONG>(0, rc.bottom - rc.top) * PANGO_SCALE);
    }
    pango_layout_set_alignment(m_layout, (style & DT_CENTER)  ? PANGO_ALIGN_CENTER
                                         : (style & DT_RIGHT) ? PANGO_ALIGN_RIGHT
                                                              : PANGO_ALIGN_LEFT);
}

TextLayout::~TextLayout() {
    g_object_unref(m_layout);
}

SIZE TextLayout::Size() const {
    PangoRectangle logical;
    pango_layout_get_pixel_extents(m_layout, nullptr, &logical);
    return SIZE{logical.width, logical.height};
}

void TextLayout::Draw(cairo_t* cr, const RECT& rc, DWORD color) const {
    PangoRectangle logical;
    pango_layout_get_pixel_extents(m_layout, nullptr, &logical);
    const int w = rc.right - rc.left;
    const int h = rc.bottom - rc.top;
    // With a width pango aligns each line itself; without one the block is placed here.
    double x = rc.left;
    if (!m_widthSet) {
        x -= logical.x;
        if (m_style & DT_CENTER) x += (w - logical.width) / 2;
        else if (m_style & DT_RIGHT) x += w - logical.width;
    }
    double y = rc.top - logical.y;
    if (m_style & DT_VCENTER) y += (h - logical.height) / 2;
    else if (m_style & DT_BOTTOM) y += h - logical.height;
    cairo_save(cr);
    ClipRect(cr, rc);
    cairo_set_source_rgb(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0);
    cairo_move_to(cr, std::floor(x), std::floor(y));
    // Updating the layout from the context lays it out again even when nothing changed: only a scaled or
    // turned context (translations do not count) needs it.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const PangoMatrix* made = pango_context_get_matrix(pango_layout_get_context(m_layout));
    const PangoMatrix identity = PANGO_MATRIX_INIT;
    const PangoMatrix& was = made ? *made : identity;
    if (m.xx != was.xx || m.yx != was.yx || m.xy != was.xy || m.yy != was.yy) pango_cairo_update_layout(cr, m_layout);
    pango_cairo_show_layout(cr, m_layout);
    cairo_restore(cr);
}

namespace {

constexpr size_t kKeptLayouts = 512; // well above the texts of the largest window

struct LayoutCache {
    using Entry = std::pair<std::string, std::shared_ptr<const TextLayout>>;
    std::list<Entry> recent; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> byKey;
};

std::string KeyOf(DuiLib::CPaintManagerUI* pm, const RECT& rc, std::wstring_view text, int font, UINT style) {
    const DuiLib::TFontInfo& info = FontOf(pm, font);
    std::string key = platform::win32::WideToUtf8(info.sFontName.str());
    key += '\0';
    key += std::to_string(pm ? pm->ScaleValue(info.iSize) : info.iSize) + ',' + char('0' + info.bBold) +
           char('0' + info.bItalic) + char('0' + info.bUnderline) + ',' + std::to_string(style) + ',' +
           std::to_string(rc.right - rc.left) + ',' + std::to_string(rc.bottom - rc.top) + ',' +
           PangoLanguageOf(DuiLib::CResourceManager::GetInstance()->GetLanguage()) + '\0';
    key += platform::win32::WideToUtf8(text);
    return key;
}

} // namespace

std::shared_ptr<const TextLayout> LayoutFor(cairo_t* cr, DuiLib::CPaintManagerUI* pm, const RECT& rc,
                                            std::wstring_view text, bool html, int font, UINT style) {
    if (html) return std::make_shared<const TextLayout>(cr, pm, rc, text, html, font, style);
    thread_local LayoutCache cache;
    std::string key = KeyOf(pm, rc, text, font, style);
    if (auto found = cache.byKey.find(key); found != cache.byKey.end()) {
        cache.recent.splice(cache.recent.begin(), cache.recent, found->second);
        return found->second->second;
    }
    auto layout = std::make_shared<const TextLayout>(cr, pm, rc, text, html, font, style);
    cache.recent.emplace_front(key, layout);
    cache.byKey.emplace(std::move(key), cache.recent.begin());
    if (cache.recent.size() > kKeptLayouts) {
        cache.byKey.erase(cache.recent.back().first);
        cache.recent.pop_back();
    }
    return layout;
}

} // namespace skinkit
