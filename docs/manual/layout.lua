-- Keeps what introduces a block on the page of the block: a paragraph that ends in a colon ("the
-- first tableau of the report reads:") gets the paragraph style Introduction, which the reference
-- document (reference-style.sed) keeps with the next paragraph, table or example.

function Para(p)
  if pandoc.utils.stringify(p):match(":%s*$") then
    return pandoc.Div({ p }, pandoc.Attr("", {}, { { "custom-style", "Introduction" } }))
  end
end
