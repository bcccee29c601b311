#include "app/web_page/web_page_translation.h"

#include "app/command_bar/command_dispatch.h"
#include "app/main_window/form_mian.h"
#include "core/text_ops.h"
#include "core/url_encode.h"

namespace app {

std::u16string PageTranslationAddress(std::u16string_view service_host,
                                      std::u16string_view interface_language,
                                      std::u16string_view source, std::u16string_view target,
                                      std::u16string_view page) {
  std::u16string address(service_host);
  address.append(u"/translate?js=n&prev=_t&hl=").append(interface_language);
  address.append(u"&ie=UTF-8&layout=2&eotf=1");
  address.append(u"&sl=").append(source);
  address.append(u"&tl=").append(target);
  address.append(u"&u=").append(core::FormEncodeUtf8(core::TrimSpaces(page)));
  return address;
}

void TranslateWebPage(FormMian& owner) {
  combobox::ucComboBoxEx& box = owner.ucComText();
  const std::u16string typed = box.Text();
  const core::SharedState& state = owner.State();
  OpenAddress(PageTranslationAddress(owner.Addresses().web_host, state.sLangHl, state.sLangFrom,
                                     state.sLangInto, typed));
  box.AddItem(typed);
  if (box.ListCount() > kAddressHistoryLength)
    box.RemoveItem(0);
}

}  // namespace app
