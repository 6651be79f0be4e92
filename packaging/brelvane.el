(defun brelvane-generate-region (start end class-name)
  "Replace the declarations between START and END by the class that brelvane-cli writes.
When brelvane-cli fails, the region stays as it was and its message is shown."
  (interactive "r\nsNom de la classe : ")
  (let ((errors (make-temp-file "brelvane"))
        (output (generate-new-buffer " *brelvane*")))
    (unwind-protect
        (if (eq 0 (call-process-region start end "brelvane-cli" nil (list output errors) nil
                                       "--class" class-name "--eol" "lf"))
            (let ((text (with-current-buffer output (buffer-string))))
              (delete-region start end)
              (goto-char start)
              (insert text))
          (message "%s" (with-temp-buffer
                          (insert-file-contents errors)
                          (string-trim (buffer-string)))))
      (delete-file errors)
      (kill-buffer output))))

(provide 'brelvane)
