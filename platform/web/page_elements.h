// Elements of pages that the HTML renderer builds differently from its own: the body, which
// takes the old margin, colour and scrolling attributes, and plug-in objects, laid out as
// replaced boxes of their width and height and drawn by the page.
#pragma once

// clang-format off
#include <litehtml/litehtml.h>
#include <litehtml/el_body.h>
#include <litehtml/el_image.h>
// clang-format on

#include <memory>
#include <string>

#include "platform/web/plugin_object.h"

namespace win::detail::web {

class PageBody : public litehtml::el_body {
 public:
  explicit PageBody(const std::shared_ptr<litehtml::document>& doc) : el_body(doc) {}
  void parse_attributes() override;
};

// What a page does when one of its plug-in objects is clicked.
class PluginClickSink {
 public:
  virtual void PluginClicked(const PluginParams& params) = 0;

 protected:
  ~PluginClickSink() = default;
};

class PluginElement : public litehtml::el_image {
 public:
  // `placeholder` is the image address by which the page recognises the object when it draws.
  PluginElement(const std::shared_ptr<litehtml::document>& doc, std::string placeholder,
                PluginClickSink& sink)
      : el_image(doc), placeholder_(std::move(placeholder)), sink_(sink) {}

  void parse_attributes() override;
  void on_click() override;
  const char* get_cursor() override;

  // The movie and flashvars of the object's attributes and <param> children.
  PluginParams Params() const;
  const std::string& Placeholder() const { return placeholder_; }

 private:
  std::string placeholder_;
  std::string source_;  // the "src" attribute as the page gave it
  PluginClickSink& sink_;
};

}  // namespace win::detail::web
