-- Neovim as the client of brelvane-lsp: each case opens a file, changes a few
-- lines (ranged didChange), asks for the code actions of the declaration
-- lines, applies the chosen one with Neovim's own apply_workspace_edit, saves,
-- and compares the saved file with brelvane-cli's output for the same lines.
local server = os.getenv('BRELVANE_LSP')
local cli = os.getenv('BRELVANE_CLI')
local folder = os.getenv('TEST_FOLDER')
local failures = 0

local function check(holds, message)
  if not holds then
    failures = failures + 1
    io.stderr:write('FAIL: ' .. message .. '\n')
  end
end

local function read_file(path)
  local file = assert(io.open(path, 'rb'))
  local bytes = file:read('*a')
  file:close()
  return bytes
end

local function write_file(path, bytes)
  local file = assert(io.open(path, 'wb'))
  file:write(bytes)
  file:close()
end

-- The lines of the file before the changes; line 4 (1-based) onwards are
-- declarations, which C++ reads too; the clef, in comments, makes UTF-8,
-- UTF-16 and UTF-32 columns differ.
local original = {
  '// 𝄞 Déclarations',
  '#pragma once',
  '',
  'int  Count;',
  'TStrings * Items;',
  '/* 𝄞 */ char **Buf;',
  'unsigned int Size',
  '// fin 𝄞',
}

local titles = {
  builder = 'Générer la classe TSample (C++Builder)',
  standard = 'Générer la classe TSample (Standard)',
  cleaned = 'Nettoyer les déclarations',
  failure = "Impossible de générer la classe TSample : Erreur de vérification d'étendue (ligne 2)",
  qt = 'Générer la classe TSample (Qt)',
  files = 'Générer TSample.h et TSample.cpp',
}

-- A line that the split styles read and C++ refuses, and the reason of the
-- Qt style's refusal once it is line 2 of the block.
local refused_line = 'char **𝄞Buf;'
local refused_reason =
  'caractère non admis dans une déclaration hors des commentaires et des chaînes (ligne 2, colonne 8)'
-- The title of the action that takes the Qt action's place for a client
-- without disabled actions.
titles.refused = 'Impossible de générer la classe TSample : ' .. refused_reason

-- The capabilities of Neovim itself (resolve, changes) and the other form
-- (documentChanges, disabled actions, no resolve); 'resolve' is Neovim's with
-- documentChanges. Neovim announces the resource operations, which with
-- documentChanges bring the two-file action to a header.
local function capabilities(variant, encoding)
  local made = vim.lsp.protocol.make_client_capabilities()
  if variant == 'document_changes' then
    made.workspace.workspaceEdit.documentChanges = true
    made.textDocument.codeAction.resolveSupport = nil
    made.textDocument.codeAction.disabledSupport = true
  elseif variant == 'resolve' then
    made.workspace.workspaceEdit.documentChanges = true
  end
  made.general = { positionEncodings = { encoding } }
  return made
end

local function start(bufnr, variant, encoding)
  local exited = {}
  local id = vim.lsp.start_client({
    name = 'brelvane',
    cmd = { server },
    root_dir = folder,
    offset_encoding = encoding,
    capabilities = capabilities(variant, encoding),
    flags = { debounce_text_changes = 0 },
    on_exit = function(code) exited.code = code end,
  })
  vim.lsp.buf_attach_client(bufnr, id)
  local client = vim.lsp.get_client_by_id(id)
  check(vim.wait(10000, function() return client.initialized end, 10), 'the server starts')
  return client, exited
end

local function stop(client, exited)
  client.stop()
  check(vim.wait(10000, function() return exited.code ~= nil end, 10), 'the server ends')
  check(exited.code == 0, 'the server ends with 0 after shutdown and exit, not ' .. tostring(exited.code))
end

local function code_actions(client, bufnr, first, last)
  local params = {
    textDocument = { uri = vim.uri_from_bufnr(bufnr) },
    range = { start = { line = first, character = 0 }, ['end'] = { line = last, character = 0 } },
    context = { diagnostics = {} },
  }
  local answer = client.request_sync('textDocument/codeAction', params, 10000, bufnr)
  check(answer and answer.result, 'code actions answered: ' .. vim.inspect(answer))
  return answer and answer.result or {}
end

local function find_action(actions, title)
  for _, action in ipairs(actions) do
    if action.title == title then return action end
  end
  return nil
end

-- The standard output of a brelvane-cli command; its notes on standard
-- error are no part of the text.
local function cli_stdout(command, what)
  local errors = folder .. '/cli-errors.txt'
  local line = table.concat(vim.tbl_map(vim.fn.shellescape, command), ' ')
      .. ' 2>' .. vim.fn.shellescape(errors)
  local output = vim.fn.system(line)
  check(vim.v.shell_error == 0, what .. ': ' .. output .. read_file(errors))
  return output
end

-- brelvane-cli's output for the declaration lines as the file holds them.
local function cli_output(lines, action, eol)
  local declarations = folder .. '/declarations.txt'
  local separator = eol == 'dos' and '\r\n' or '\n'
  write_file(declarations, table.concat(lines, separator) .. separator)
  local command = { cli, '--class', 'TSample', '--eol', eol == 'dos' and 'crlf' or 'lf' }
  if action == 'cleaned' then
    table.insert(command, '--cleaned')
  else
    vim.list_extend(command, { '--style', action })
  end
  table.insert(command, declarations)
  return cli_stdout(command, 'brelvane-cli runs')
end

-- Picks `title` through Neovim's own code action command on lines first to
-- last (1-based) and waits for the buffer to change, or with
-- `changes_nothing` for the offered titles; with `client_id`, only that
-- client's actions count.
local function pick(bufnr, first, last, title, changes_nothing, client_id)
  local offered = {}
  local original_select = vim.ui.select
  vim.ui.select = function(items, opts, on_choice)
    vim.ui.select = original_select
    local chosen = nil
    for _, item in ipairs(items) do
      -- Neovim 0.7 gives each action as { client_id, action }, 0.10 as { ctx, action }.
      local from = item[1] or (item.ctx and item.ctx.client_id)
      if client_id == nil or from == client_id then
        table.insert(offered, (opts.format_item(item)))
        if offered[#offered] == title then chosen = item end
      end
    end
    on_choice(chosen)
  end
  local tick = vim.api.nvim_buf_get_changedtick(bufnr)
  -- Neovim 0.10 has only code_action, which takes the range since 0.9.
  if vim.lsp.buf.range_code_action then
    vim.lsp.buf.range_code_action(nil, { first, 0 }, { last, 0 })
  else
    vim.lsp.buf.code_action({ range = { start = { first, 0 }, ['end'] = { last, 0 } } })
  end
  if changes_nothing then
    check(vim.wait(10000, function() return #offered > 0 end, 1), title .. ' is offered')
    return offered
  end
  check(vim.wait(10000, function() return vim.api.nvim_buf_get_changedtick(bufnr) ~= tick end, 1),
        title .. ' changes the buffer; offered: ' .. vim.inspect(offered))
  return offered
end

local function run_case(eol, encoding, variant, action)
  local name = string.format('%s, %s, %s, %s', eol, encoding, variant, action)
  local path = folder .. '/' .. eol .. '-' .. encoding .. '-' .. variant .. '-' .. action .. '/TSample.h'
  vim.fn.mkdir(vim.fn.fnamemodify(path, ':h'), 'p')
  local separator = eol == 'dos' and '\r\n' or '\n'
  write_file(path, table.concat(original, separator) .. separator)
  vim.cmd('silent edit! ' .. vim.fn.fnameescape(path))
  local bufnr = vim.api.nvim_get_current_buf()
  check(vim.bo[bufnr].fileformat == eol, name .. ': file format ' .. vim.bo[bufnr].fileformat)
  local client, exited = start(bufnr, variant, encoding)

  -- Ranged changes: one inside a line after the clef, one that adds a line.
  vim.api.nvim_buf_set_text(bufnr, 5, #'/* 𝄞 */ char **', 5, #'/* 𝄞 */ char **Buf', { 'Buffer' })
  vim.api.nvim_buf_set_lines(bufnr, 6, 6, false, { 'TList* Parts;' })
  vim.api.nvim_buf_set_text(bufnr, 0, #'// 𝄞 ', 0, #'// 𝄞 Déclarations', { 'Membres' })

  local first, last = 3, 8 -- 0-based, the end line excluded
  local lines = vim.api.nvim_buf_get_lines(bufnr, 0, -1, true)
  local declarations = vim.list_slice(lines, first + 1, last)
  local actions = code_actions(client, bufnr, first, last)
  local offered = variant == 'neovim' and 4 or 5
  check(#actions == offered, name .. ': ' .. offered .. ' actions, not ' .. #actions)
  local qt = find_action(actions, titles.qt)
  check(qt ~= nil and qt.disabled == nil, name .. ': the Qt action is offered: ' .. vim.inspect(qt))
  local chosen = find_action(actions, titles[action])
  check(chosen ~= nil, name .. ': action ' .. titles[action])
  if chosen then
    if not chosen.edit then
      check(chosen.data ~= nil, name .. ': an action to resolve carries its data')
      local resolved = client.request_sync('codeAction/resolve', chosen, 10000, bufnr)
      chosen = resolved and resolved.result or chosen
    end
    check(chosen.edit ~= nil, name .. ': the action has its edit')
    if variant ~= 'neovim' then
      check(chosen.edit.documentChanges ~= nil, name .. ': documentChanges')
    else
      check(chosen.edit.changes ~= nil, name .. ': changes')
    end
    vim.lsp.util.apply_workspace_edit(chosen.edit, client.offset_encoding)
    vim.cmd('silent write')
    local before = table.concat(vim.list_slice(lines, 1, first), separator) .. separator
    local after = table.concat(vim.list_slice(lines, last + 1), separator) .. separator
    local expected = before .. cli_output(declarations, action, eol) .. after
    local saved = read_file(path)
    check(saved == expected, name .. ': saved file\n' .. saved .. '\nexpected\n' .. expected)
  end

  -- A line that C++ refuses: the Qt style's actions are disabled with the
  -- reason, or one action titled with it takes their place. Picked through
  -- Neovim's own command, that action shows its title and marks the line,
  -- wherever a member added above moves it, until the refused character is
  -- taken out. The split styles' actions stay and give brelvane-cli's text.
  local block = { 'int Count;', refused_line }
  vim.api.nvim_buf_set_lines(bufnr, 0, -1, true, block)
  local refused = code_actions(client, bufnr, 0, 2)
  if variant == 'document_changes' then
    check(#refused == offered, name .. ': a refused line offers ' .. offered .. ' actions, not ' .. #refused)
  else
    check(vim.deep_equal(vim.tbl_map(function(candidate) return candidate.title end, refused),
                         { titles.builder, titles.standard, titles.cleaned, titles.refused }),
          name .. ': a refused line offers the explanation in the Qt action\'s place: ' .. vim.inspect(refused))
  end
  for _, candidate in ipairs(refused) do
    local qt = candidate.title == titles.qt or candidate.title == titles.files
    if variant == 'document_changes' then
      check(qt == (candidate.disabled ~= nil), name .. ': refused line, disabled ' .. candidate.title)
      check(not qt or (candidate.disabled and candidate.disabled.reason == refused_reason),
            name .. ': the reason of ' .. candidate.title .. ' is C++\'s: ' .. vim.inspect(candidate.disabled))
    else
      check(candidate.disabled == nil, name .. ': refused line, ' .. candidate.title .. ' stays')
    end
  end
  if variant ~= 'document_changes' then
    local notified = {}
    local original_notify = vim.notify
    vim.notify = function(message) table.insert(notified, message) end
    local namespace = vim.lsp.diagnostic.get_namespace(client.id)
    local function marked_lines()
      return vim.tbl_map(function(diagnostic) return diagnostic.lnum end,
                         vim.diagnostic.get(bufnr, { namespace = namespace }))
    end
    local tick = vim.api.nvim_buf_get_changedtick(bufnr)
    local shown = pick(bufnr, 1, 2, titles.refused, true, client.id)
    check(vim.deep_equal(shown, { titles.builder, titles.standard, titles.cleaned, titles.refused }),
          name .. ': Neovim offers ' .. vim.inspect(shown))
    check(vim.wait(10000, function()
      return #notified > 0 and notified[#notified]:sub(-#titles.refused) == titles.refused
    end, 5), name .. ': the Qt style\'s reason is shown: ' .. vim.inspect(notified))
    check(vim.wait(10000, function() return vim.deep_equal(marked_lines(), { 1 }) end, 5),
          name .. ': the refused line 2 is marked: ' .. vim.inspect(marked_lines()))
    check(vim.api.nvim_buf_get_changedtick(bufnr) == tick
              and vim.deep_equal(vim.api.nvim_buf_get_lines(bufnr, 0, -1, true), block),
          name .. ': the explanation changes nothing')
    vim.api.nvim_buf_set_lines(bufnr, 1, 1, true, { 'int Size;' })
    check(vim.wait(10000, function() return vim.deep_equal(marked_lines(), { 2 }) end, 5),
          name .. ': a member added above the refused line moves its mark to line 3: '
              .. vim.inspect(marked_lines()))
    vim.api.nvim_buf_set_text(bufnr, 2, #'char **', 2, #'char **𝄞', { '' })
    check(vim.wait(10000, function() return #marked_lines() == 0 end, 5),
          name .. ': the line C++ reads is no longer marked: ' .. vim.inspect(marked_lines()))
    vim.notify = original_notify
    vim.api.nvim_buf_set_lines(bufnr, 0, -1, true, block)
    refused = code_actions(client, bufnr, 0, 2)
  end
  chosen = find_action(refused, titles[action])
  check(chosen ~= nil, name .. ': refused line, action ' .. titles[action])
  if chosen and not chosen.edit then
    local resolved = client.request_sync('codeAction/resolve', chosen, 10000, bufnr)
    chosen = resolved and resolved.result or chosen
  end
  if chosen and chosen.edit then
    vim.lsp.util.apply_workspace_edit(chosen.edit, client.offset_encoding)
    vim.cmd('silent write')
    local expected = cli_output(block, action, eol)
    local saved = read_file(path)
    check(saved == expected, name .. ': refused line, saved file\n' .. saved .. '\nexpected\n' .. expected)
  else
    check(false, name .. ': refused line, the action has its edit')
  end

  -- A failing block: the generating actions are disabled, or one action
  -- titled with the error takes their place; the clean-up stays.
  vim.api.nvim_buf_set_lines(bufnr, 0, -1, true, { 'int Count;', 'char *', 'int Size;' })
  local failing = code_actions(client, bufnr, 0, 3)
  for _, candidate in ipairs(failing) do
    if candidate.title ~= titles.cleaned and candidate.title ~= titles.failure then
      check(candidate.disabled ~= nil, name .. ': failing block offers ' .. candidate.title)
      check(candidate.disabled and candidate.disabled.reason:find("Erreur de vérification d'étendue", 1, true)
                and candidate.disabled.reason:find('2', 1, true),
            name .. ': the reason names the error and line 2')
    end
  end
  check(find_action(failing, titles.cleaned) ~= nil, name .. ': the clean-up stays offered')
  if variant == 'document_changes' then
    check(#failing == 5, name .. ': disabled actions are shown to a client that supports them')
  else
    check(#failing == 2 and failing[1].title == titles.failure,
          name .. ': the error is the title of an action for a client without disabled support')
  end
  vim.cmd('bwipeout!')
  stop(client, exited)
end

-- brelvane-cli's two files of the qt style for the declaration lines, in a
-- folder of their own: the header's text and the source's.
local function cli_files(lines, eol)
  local dir = folder .. '/cli-files'
  vim.fn.mkdir(dir, 'p')
  local separator = eol == 'dos' and '\r\n' or '\n'
  write_file(dir .. '/declarations.txt', table.concat(lines, separator) .. separator)
  cli_stdout({ cli, '--style=qt', '--class', 'TSample', '--eol', eol == 'dos' and 'crlf' or 'lf',
               '-o', dir .. '/TSample.h', '--source', dir .. '/TSample.cpp', dir .. '/declarations.txt' },
             'brelvane-cli writes two files')
  return read_file(dir .. '/TSample.h'), read_file(dir .. '/TSample.cpp')
end

-- « Générer TSample.h et TSample.cpp » on a header that holds only its
-- declarations, applied with Neovim's apply_workspace_edit and every buffer
-- saved: the header is brelvane-cli's -o file and the source its --source
-- file; an existing source keeps its bytes and gets the definitions at its
-- end. `kept` is the existing source, nil for none; one without a final
-- break ends with a clef, so that its end counts differently in each
-- encoding. With 'resolve', the action's data with a class name that holds
-- "../" and "/" is refused first, and nothing is written anywhere.
local function files_case(eol, encoding, variant, kept)
  local name = string.format('files, %s, %s, %s, %s', eol, encoding, variant, vim.inspect(kept))
  local dir = string.format('%s/files-%s-%s-%s-%s/src', folder, eol, encoding, variant,
                            kept and #kept or 'new')
  vim.fn.mkdir(dir, 'p')
  local separator = eol == 'dos' and '\r\n' or '\n'
  local declarations = vim.list_slice(original, 4, 7)
  write_file(dir .. '/TSample.h', table.concat(declarations, separator) .. separator)
  if kept then
    kept = kept:gsub('\n', separator)
    write_file(dir .. '/TSample.cpp', kept)
  end
  vim.cmd('silent edit! ' .. vim.fn.fnameescape(dir .. '/TSample.h'))
  local bufnr = vim.api.nvim_get_current_buf()
  local client, exited = start(bufnr, variant, encoding)
  local actions = code_actions(client, bufnr, 0, #declarations)
  check(#actions == 5, name .. ': five actions, not ' .. #actions)
  local chosen = find_action(actions, titles.files)
  check(chosen ~= nil, name .. ': the two-file action is offered')
  if chosen and not chosen.edit then
    check(chosen.data ~= nil, name .. ': an action to resolve carries its data')
    local tampered = vim.deepcopy(chosen)
    tampered.data.className = '../../evil/TSample'
    local files_before = vim.fn.globpath(folder, '**', true, true)
    local header_before = read_file(dir .. '/TSample.h')
    local answer = client.request_sync('codeAction/resolve', tampered, 10000, bufnr)
    check(answer and answer.err and not answer.result
              and answer.err.message:find('ne peut pas nommer une classe', 1, true),
          name .. ': a class name with a path is refused: ' .. vim.inspect(answer))
    check(vim.deep_equal(vim.fn.globpath(folder, '**', true, true), files_before),
          name .. ': the refused action creates no file')
    check(read_file(dir .. '/TSample.h') == header_before
              and (not kept or read_file(dir .. '/TSample.cpp') == kept),
          name .. ': the refused action changes no file')
    local resolved = client.request_sync('codeAction/resolve', chosen, 10000, bufnr)
    chosen = resolved and resolved.result or chosen
  end
  if chosen and chosen.edit then
    vim.lsp.util.apply_workspace_edit(chosen.edit, client.offset_encoding)
    vim.cmd('silent wall')
    local header, source = cli_files(declarations, eol)
    check(read_file(dir .. '/TSample.h') == header, name .. ': the header is brelvane-cli\'s')
    local expected = source
    if kept then
      local include = '#include "TSample.h"' .. separator
      expected = include .. kept .. (kept:sub(-1) == '\n' and '' or separator)
          .. source:sub(#include + 1)
      -- After a final line break the definitions go at the position past the
      -- buffer's last line. Neovim 0.10 appends such an edit as whole lines,
      -- the empty one after the text's last break included, where 0.7.2 drops
      -- it: the file ends with one more line break.
      if kept:sub(-1) == '\n' and vim.fn.has('nvim-0.10') == 1 then
        expected = expected .. separator
      end
    else
      -- Neovim 0.7.2 holds a new empty file as one empty line in the
      -- 'fileformat' unix: that line stays after the inserted text, and the
      -- file is written with LF breaks.
      expected = source:gsub('\r\n', '\n') .. '\n'
    end
    local saved = read_file(dir .. '/TSample.cpp')
    check(saved == expected, name .. ': saved source\n' .. saved .. '\nexpected\n' .. expected)
    check(vim.fn.isdirectory(folder .. '/evil') == 0 and vim.fn.isdirectory(dir .. '/../evil') == 0,
          name .. ': nothing is written outside the header\'s folder')
  else
    check(false, name .. ': the action has its edit')
  end
  vim.cmd('silent %bwipeout!')
  stop(client, exited)
end

-- The README's set-up, taken from the README itself with the server's path of
-- the build: one client for the working directory, whatever the number of
-- buffers and of FileType events.
local function readme_setup()
  local readme = read_file(os.getenv('BRELVANE_README'))
  local snippet = readme:match('%- Neovim.-```lua\n(.-)```')
  check(snippet ~= nil, 'the README has a Neovim set-up')
  snippet = snippet:gsub("'brelvane%-lsp'", string.format('%q', server))
  assert(loadstring(snippet, 'README'))()
end

local function brelvane_clients()
  local found = {}
  for _, client in pairs(vim.lsp.get_active_clients()) do
    if client.name == 'brelvane' then table.insert(found, client) end
  end
  return found
end

local function wait_initialized()
  check(vim.wait(10000, function()
    local clients = brelvane_clients()
    return #clients > 0 and clients[1].initialized
  end, 5), 'the server starts')
end

local function readme_case()
  local dir = folder .. '/readme'
  vim.fn.mkdir(dir, 'p')
  vim.cmd('cd ' .. vim.fn.fnameescape(dir))
  for _, name in ipairs({ 'TFirst.h', 'TSecond.cpp', 'TSample.h' }) do
    write_file(dir .. '/' .. name, table.concat(original, '\n') .. '\n')
    vim.cmd('silent edit ' .. name)
  end
  -- Read again: FileType comes once more for the same buffer.
  vim.cmd('silent edit!')
  local bufnr = vim.api.nvim_get_current_buf()
  wait_initialized()
  check(#brelvane_clients() == 1, 'one client for three buffers, not ' .. #brelvane_clients())
  local lines = vim.api.nvim_buf_get_lines(bufnr, 0, -1, true)
  local offered = pick(bufnr, 4, 7, titles.builder)
  check(#offered == 4, 'four actions offered once each: ' .. vim.inspect(offered))
  vim.cmd('silent write')
  local expected = table.concat(vim.list_slice(lines, 1, 3), '\n') .. '\n'
      .. cli_output(vim.list_slice(lines, 4, 7), 'builder', 'unix')
      .. table.concat(vim.list_slice(lines, 8), '\n') .. '\n'
  check(read_file(dir .. '/TSample.h') == expected, 'readme: the saved file is brelvane-cli\'s output')

  -- A failing block: the action titled with the error shows it and marks
  -- its line, until the line is fixed.
  vim.api.nvim_buf_set_lines(bufnr, 0, -1, true, { 'int Count;', 'char *', 'int Size;' })
  local notified = {}
  local original_notify = vim.notify
  vim.notify = function(message) table.insert(notified, message) end
  -- Only the server's own marks count: another plugin in Neovim's start
  -- packages (ALE on Debian 13) puts its own diagnostics on the same lines.
  local namespace = vim.lsp.diagnostic.get_namespace(brelvane_clients()[1].id)
  local function marked_lines()
    return vim.tbl_map(function(diagnostic) return diagnostic.lnum end,
                       vim.diagnostic.get(bufnr, { namespace = namespace }))
  end
  offered = pick(bufnr, 1, 3, titles.failure, true)
  check(vim.deep_equal(offered, { titles.failure, titles.cleaned }),
        'readme: a failing block offers ' .. vim.inspect(offered))
  check(vim.wait(10000, function()
    return #notified > 0 and notified[#notified]:find(titles.failure, 1, true) ~= nil
  end, 5), 'readme: the error is shown: ' .. vim.inspect(notified))
  check(vim.wait(10000, function() return vim.deep_equal(marked_lines(), { 1 }) end, 5),
        'readme: line 2 is marked: ' .. vim.inspect(marked_lines()))
  vim.api.nvim_buf_set_text(bufnr, 1, 6, 1, 6, { 'Name' })
  check(vim.wait(10000, function() return #marked_lines() == 0 end, 5),
        'readme: the fixed line is no longer marked: ' .. vim.inspect(marked_lines()))
  vim.notify = original_notify
  for _, client in ipairs(brelvane_clients()) do
    client.stop()
    check(vim.wait(10000, function() return client.is_stopped() end, 10), 'the server ends')
  end
  vim.cmd('silent %bwipeout!')
end

-- One timed run: the C++Builder class of `count` declaration lines.
local function time_case(count)
  local dir = folder .. '/timing'
  vim.fn.mkdir(dir, 'p')
  vim.cmd('cd ' .. vim.fn.fnameescape(dir))
  local lines = {}
  for member = 1, count do lines[member] = 'int Member' .. member .. ';' end
  write_file(dir .. '/TSample.h', table.concat(lines, '\n') .. '\n')
  vim.cmd('silent edit TSample.h')
  local bufnr = vim.api.nvim_get_current_buf()
  wait_initialized()
  local start = vim.loop.hrtime()
  pick(bufnr, 1, count + 1, titles.builder)
  io.stderr:write(string.format('Neovim: %d lines applied in %.3f s\n', count,
                                (vim.loop.hrtime() - start) / 1e9))
  vim.cmd('silent write')
  check(read_file(dir .. '/TSample.h') == cli_output(lines, 'builder', 'unix'),
        'timing: the saved file is brelvane-cli\'s output')
end

local ok, problem = pcall(function()
  -- A buffer is written as it is held, without a line break added after a
  -- last line that has none.
  vim.o.fixeol = false
  readme_setup()
  if os.getenv('BRELVANE_TIME_LINES') then
    time_case(tonumber(os.getenv('BRELVANE_TIME_LINES')))
    return
  end
  readme_case()
  for _, eol in ipairs({ 'unix', 'dos' }) do
    for _, encoding in ipairs({ 'utf-16', 'utf-8' }) do
      for _, variant in ipairs({ 'document_changes', 'resolve' }) do
        for _, kept in ipairs({ false, '// déjà là\n', '// déjà là\nint x; // 𝄞' }) do
          files_case(eol, encoding, variant, kept or nil)
        end
      end
      for _, variant in ipairs({ 'neovim', 'resolve', 'document_changes' }) do
        for _, action in ipairs({ 'builder', 'standard', 'cleaned' }) do
          run_case(eol, encoding, variant, action)
        end
      end
    end
  end
end)
check(ok, 'the script ran to its end: ' .. tostring(problem))
io.stdout:write(failures == 0 and 'all cases passed\n' or (failures .. ' checks failed\n'))
vim.cmd(failures == 0 and 'qall!' or 'cquit 1')
