-- Keeps what introduces a block on the page of the block: a paragraph that ends in a colon ("the
-- first tableau of the report reads:") gets the paragraph style Introduction, which the reference
-- document (reference-style.sed) keeps with the next paragraph, table or example.

function Para(p)
  if pandoc.utils.stringify(p):match(":%s*$") then
    return pandoc.Div({ p }, pandoc.Attr("", {}, { { "custom-style", "Introduction" } }))
  end
end

-- Gives every table column a width after what it holds, so that no word has to break inside: each
-- column gets at least the room of its longest word, and columns of running text share the rest
-- by the length of their cells. Without this, a table whose source lines are short gets equal
-- columns, and a narrow one breaks a heading such as "Candidate" in the middle.
local function cell_texts(rows, columns)
  for _, row in ipairs(rows) do
    for i, cell in ipairs(row.cells) do
      columns[i] = columns[i] or {}
      table.insert(columns[i], pandoc.utils.stringify(cell.contents))
    end
  end
end

function Table(tbl)
  local columns = {}
  cell_texts(tbl.head.rows, columns)
  for _, body in ipairs(tbl.bodies) do
    cell_texts(body.head, columns)
    cell_texts(body.body, columns)
  end
  -- Widths are counted in characters of a line of text, about 80 in the manual's page.
  local line = 80
  local least, share, least_total, share_total = {}, {}, 0, 0
  for i = 1, #tbl.colspecs do
    local longest_word, characters, cells = 1, 0, 0
    for _, text in ipairs(columns[i] or {}) do
      for word in text:gmatch("%S+") do
        longest_word = math.max(longest_word, utf8.len(word) or #word)
      end
      characters = characters + (utf8.len(text) or #text)
      cells = cells + 1
    end
    least[i] = longest_word * 1.1 + 3
    share[i] = math.min(cells > 0 and characters / cells or 0, 45)
    least_total = least_total + least[i]
    share_total = share_total + share[i]
  end
  local rest = math.max(line - least_total, 0)
  local total = least_total + rest
  for i, column in ipairs(tbl.colspecs) do
    local extra = share_total > 0 and rest * share[i] / share_total or rest / #tbl.colspecs
    tbl.colspecs[i] = { column[1], (least[i] + extra) / total }
  end
  return tbl
end
