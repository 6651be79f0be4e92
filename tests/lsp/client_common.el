;;; client_common.el --- what the Emacs clients of brelvane-lsp share  -*- lexical-binding: t -*-

;; The lines of the test file, the action titles, brelvane-cli's output for
;; the same lines, and the file of many declaration lines that the timing
;; runs apply. BRELVANE_LSP, BRELVANE_CLI and TEST_FOLDER come from the
;; environment; BRELVANE_TIME_LINES, when set, asks for one timed run of that
;; many declaration lines instead of the cases.

(require 'cl-lib)

(defvar brelvane-server (getenv "BRELVANE_LSP"))
(defvar brelvane-cli (getenv "BRELVANE_CLI"))
(defvar brelvane-folder (file-name-as-directory (getenv "TEST_FOLDER")))
(defvar brelvane-time-lines (and (getenv "BRELVANE_TIME_LINES")
                                 (string-to-number (getenv "BRELVANE_TIME_LINES"))))
(defvar brelvane-failures 0)

(defun brelvane-check (holds message &rest arguments)
  (unless holds
    (setq brelvane-failures (1+ brelvane-failures))
    (message "FAIL: %s" (apply #'format message arguments))))

;; Declarations from line 4 on, which C++ reads too; the clef is in comments.
(defconst brelvane-original
  '("// 𝄞 Déclarations" "#pragma once" "" "int  Count;" "TStrings * Items;"
    "/* 𝄞 */ char **Buf;" "unsigned int Size" "// fin 𝄞"))

(defconst brelvane-titles
  '((builder . "Générer la classe TSample (C++Builder)")
    (standard . "Générer la classe TSample (Standard)")
    (cleaned . "Nettoyer les déclarations")))

;; The title of the action that explains the failing block of
;; `brelvane-failing-case', as the server words it.
(defconst brelvane-failure-title
  "Impossible de générer la classe TSample : Erreur de vérification d'étendue (ligne 2)")

;; What the clients showed in the echo area, the latest first.
(defvar brelvane-messages nil)
(advice-add 'message :around
            (lambda (show format &rest arguments)
              (when format (push (apply #'format-message format arguments) brelvane-messages))
              (apply show format arguments)))

(defun brelvane-wait (condition)
  "Waits up to ten seconds for CONDITION to hold; whether it held."
  (with-timeout (10 nil)
    (while (not (funcall condition)) (accept-process-output nil 0.02))
    t))

(defconst brelvane-qt-title "Générer la classe TSample (Qt)")

;; The reason of the Qt style's refusal of a line that C++ does not read, as
;; line 2 of the block of `brelvane-refused-case'.
(defconst brelvane-refused-reason
  "caractère non admis dans une déclaration hors des commentaires et des chaînes (ligne 2, colonne 8)")

(defvar brelvane-send-changes #'ignore
  "Sends the buffer's changes to the server, for a client that waits.")

(defun brelvane-failing-case (name pick marked-lines)
  "A failing block: PICK (the client's code action command on the region,
given a title) offers the action titled with the error and the clean-up; the
action shows the error and MARKED-LINES (the lines of the buffer's
diagnostics) gives line 2 until the line is fixed."
  (erase-buffer)
  (insert "int Count;\nchar *\nint Size;\n")
  (funcall brelvane-send-changes)
  (set-mark (point-min))
  (goto-char (point-max))
  (activate-mark)
  (setq brelvane-messages nil)
  (funcall pick brelvane-failure-title
           (list brelvane-failure-title (alist-get 'cleaned brelvane-titles)))
  (brelvane-check (brelvane-wait (lambda () (cl-some (lambda (shown)
                                                       (string-search brelvane-failure-title shown))
                                                     brelvane-messages)))
                  "%s: the client shows the error, not %S" name brelvane-messages)
  (brelvane-check (brelvane-wait (lambda () (equal (funcall marked-lines) '(2))))
                  "%s: line 2 is marked, not %S" name (funcall marked-lines))
  (goto-char (brelvane-line-position 1))
  (end-of-line)
  (insert "Name")
  (funcall brelvane-send-changes)
  (brelvane-check (brelvane-wait (lambda () (null (funcall marked-lines))))
                  "%s: the fixed line is no longer marked: %S" name (funcall marked-lines)))

(defconst brelvane-refused-title
  (concat "Impossible de générer la classe TSample : " brelvane-refused-reason)
  "The title of the action that takes the Qt action's place on the block of
`brelvane-refused-case'.")

(defun brelvane-refused-block (line)
  "Selects a new block whose line 2 is LINE."
  (erase-buffer)
  (insert "int Count;\n" line "\n")
  (funcall brelvane-send-changes)
  (set-mark (point-min))
  (goto-char (point-max))
  (activate-mark))

(defun brelvane-refused-case (name line pick titles marked-lines action separator)
  "A block whose line 2, LINE, the split styles read and C++ refuses: PICK
(as in `brelvane-failing-case') offers exactly TITLES, the action titled with
the Qt style's reason in the Qt action's place. Picked, it changes nothing,
shows its title and marks line 2 (MARKED-LINES gives the marked lines), which
a member added above moves to line 3, until the character C++ refuses is
taken out. ACTION, picked on the same block and saved, gives brelvane-cli's
text of its lines with SEPARATOR breaks."
  (brelvane-refused-block line)
  (setq brelvane-messages nil)
  (let ((text (buffer-string)))
    (funcall pick brelvane-refused-title titles)
    (brelvane-check (equal (buffer-string) text) "%s: the explanation changes nothing" name))
  (brelvane-check (brelvane-wait (lambda () (cl-some (lambda (shown)
                                                       (string-suffix-p brelvane-refused-title shown))
                                                     brelvane-messages)))
                  "%s: the client shows the Qt style's reason, not %S" name brelvane-messages)
  (brelvane-check (brelvane-wait (lambda () (equal (funcall marked-lines) '(2))))
                  "%s: the refused line 2 is marked, not %S" name (funcall marked-lines))
  (goto-char (brelvane-line-position 1))
  (insert "int Size;\n")
  (funcall brelvane-send-changes)
  (brelvane-check (brelvane-wait (lambda () (equal (funcall marked-lines) '(3))))
                  "%s: a member added above the refused line moves its mark to line 3, not %S"
                  name (funcall marked-lines))
  (goto-char (brelvane-line-position 2))
  (search-forward "**")
  (delete-char 1)
  (funcall brelvane-send-changes)
  (brelvane-check (brelvane-wait (lambda () (null (funcall marked-lines))))
                  "%s: the line C++ reads is no longer marked: %S" name (funcall marked-lines))
  (brelvane-refused-block line)
  (funcall pick (alist-get action brelvane-titles) titles)
  (save-buffer)
  (brelvane-check-saved (format "%s, refused line" name) buffer-file-name ""
                        (list "int Count;" line) action separator ""))

(defun brelvane-read-bytes (path)
  (with-temp-buffer
    (set-buffer-multibyte nil)
    (insert-file-contents-literally path)
    (buffer-string)))

(defun brelvane-write-bytes (path text)
  (let ((coding-system-for-write 'utf-8-unix))
    (with-temp-file path (insert text))))

(defun brelvane-join (lines separator)
  (mapconcat (lambda (line) (concat line separator)) lines ""))

(defun brelvane-cli-output (lines action separator)
  "brelvane-cli's output for LINES, as bytes: its standard output, without
the notes it writes on standard error."
  (let ((declarations (concat brelvane-folder "declarations.txt"))
        (errors (concat brelvane-folder "cli-errors.txt")))
    (brelvane-write-bytes declarations (brelvane-join lines separator))
    (with-temp-buffer
      (set-buffer-multibyte nil)
      (let* ((coding-system-for-read 'binary)
             (code (apply #'call-process brelvane-cli nil (list t errors) nil
                          (append (list "--class" "TSample" "--eol"
                                        (if (equal separator "\r\n") "crlf" "lf"))
                                  (if (eq action 'cleaned) '("--cleaned")
                                    (list "--style" (symbol-name action)))
                                  (list declarations)))))
        (brelvane-check (eq code 0) "brelvane-cli runs: %s%s" (buffer-string)
                        (brelvane-read-bytes errors))
        (buffer-string)))))

(defun brelvane-lines ()
  (split-string (buffer-substring-no-properties (point-min) (point-max)) "\n"))

(defun brelvane-line-position (line)
  "The buffer position where LINE (0-based) starts."
  (save-excursion (goto-char (point-min)) (forward-line line) (point)))

(defun brelvane-change-lines ()
  "Ranged changes: inside a line after the clef, a new line, and the first line."
  (goto-char (brelvane-line-position 5))
  (search-forward "Buf")
  (delete-region (match-beginning 0) (match-end 0))
  (insert "Buffer")
  (goto-char (brelvane-line-position 6))
  (insert "TList* Parts;\n")
  (goto-char (point-min))
  (search-forward "Déclarations")
  (delete-region (match-beginning 0) (match-end 0))
  (insert "Membres"))

(defun brelvane-timing-lines (count)
  "COUNT declaration lines, all different."
  (cl-loop for member from 1 to count collect (format "int Member%d;" member)))

(defun brelvane-check-saved (name path before lines action separator after)
  "Checks that PATH holds BEFORE, brelvane-cli's output for LINES and AFTER."
  (let ((saved (brelvane-read-bytes path))
        (expected (concat (encode-coding-string before 'utf-8)
                          (brelvane-cli-output lines action separator)
                          (encode-coding-string after 'utf-8))))
    (brelvane-check (equal saved expected) "%s: saved file\n%s\nexpected\n%s"
                    name saved expected)))

(defun brelvane-finish ()
  (message (if (zerop brelvane-failures) "all cases passed"
             (format "%d checks failed" brelvane-failures)))
  (kill-emacs (if (zerop brelvane-failures) 0 1)))

(provide 'client_common)
